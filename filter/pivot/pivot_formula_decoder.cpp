/*
 * Turns the stored bytes of a pivot formula into host tokens. DecodeParsedFormula takes the sized
 * token block off the cursor and calls ReadToken until the block is used up; ReadToken picks a
 * reader by the kind of token, and what is kept ends up in formula_ through Append. A reader that
 * gives false, or a read past the end of the block, discards the whole formula. rgce_ and formula_
 * are set anew by each call, so one decoder can take many formulas, one after another.
 */
#include "filter/pivot/pivot_formula_decoder.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/formula/catalogue.h"
#include "filter/formula/ptg.h"
#include "sdk/formulas.h"

namespace xlsb {
namespace {

// None is listed with the jumps, so ReadAttr drops a mark of that kind and the formula goes on.
constexpr bool IsJump(PtgAttr kind) {
  return kind == PtgAttr::If || kind == PtgAttr::Goto || kind == PtgAttr::IfError ||
         kind == PtgAttr::None;
}

}  // namespace

std::optional<DecodedPivotFormula> KXlsbPivotFormulaDecoder::DecodeParsedFormula(
    FieldCursor fields) {
  formula_ = {};
  rgce_ = FieldCursor(fields.Take(fields.U32()));
  // A stated length greater than the data shows on the outer cursor, so it is tested here and not
  // on rgce_.
  if (fields.Overran()) return std::nullopt;
  while (!rgce_.AtEnd()) {
    // A token that is cut short may already have been appended when the overrun shows, so the
    // check follows each token and rejects the formula as a whole.
    if (!ReadToken() || rgce_.Overran()) return std::nullopt;
  }
  return std::move(formula_);
}

bool KXlsbPivotFormulaDecoder::ReadToken() {
  const auto id = rgce_.U8();
  switch (PtgOf(id)) {
    case Ptg::Paren: return Append(PunctuationToken{Punctuation::Parentheses});
    case Ptg::MissArg: return Append(PunctuationToken{Punctuation::MissingArgument});
    case Ptg::Str: return Append(StringToken{rgce_.Chars(rgce_.U16())});
    case Ptg::Err: return Append(ErrorToken{MapBiffErrorToHostError(rgce_.U8())});
    case Ptg::Bool: return Append(BoolOfByte(rgce_.U8()));
    case Ptg::Int: return Append(IntegerToken{rgce_.U16()});
    case Ptg::Num: return Append(NumberToken{rgce_.F64()});
    case Ptg::Extended: return ReadExtended();
    case Ptg::Attr: return ReadAttr();
    // The operand class is part of the id byte. It is kept with the call so that the encoder can
    // write the same class back.
    case Ptg::Func: return ReadFunc(ClassOf(id));
    case Ptg::FuncVar: return ReadFuncVar(ClassOf(id));
    default: return ReadOperator(id);
  }
}

bool KXlsbPivotFormulaDecoder::ReadOperator(u8 id) {
  const auto code = kOperatorPtgs.Forward(id);
  if (!code || code == Operator::Intersect || code == Operator::Union) return false;
  return Append(OperatorToken{*code});
}

bool KXlsbPivotFormulaDecoder::ReadExtended() {
  if (Eptg{rgce_.U8()} != Eptg::SxName) return false;
  // The index is taken before the placeholder is appended, so it is the placeholder's own: with
  // two tokens so far, the entry says 2 and the reference lands at tokens[2].
  formula_.pending.push_back({formula_.tokens.size(), rgce_.U32()});
  return Append(PivotReferenceToken{});
}

bool KXlsbPivotFormulaDecoder::ReadAttr() {
  const PtgAttr kind{rgce_.U8()};
  // The word follows every kind, so it is read before the kind is examined, even where it is then
  // dropped.
  const size_t data = rgce_.U16();
  if (kind == PtgAttr::Sum) {
    return Append(FunctionToken{.id = FunctionId::Sum,
                                .argumentCount = 1,
                                .shortSum = true,
                                .shortSumData = static_cast<u16>(data)});
  }
  // Spaces and the volatile mark are written in place, as the tokens are, so they stand where
  // they were read.
  if (kind == PtgAttr::Space || kind == PtgAttr::SpaceSemi) {
    return Append(SpaceToken{attr_space::kKind.In<SpaceKind>(data), attr_space::kCount.In<u8>(data),
                             kind == PtgAttr::SpaceSemi});
  }
  if (kind == PtgAttr::Semi) return Append(VolatileMarkToken{static_cast<u16>(data)});
  // For Choose the word counts the choices, and the offset table after it has one entry more: 3
  // choices skip (3 + 1) * 2 = 8 bytes. Left unskipped, the table would be read as tokens.
  if (kind == PtgAttr::Choose) rgce_.Skip((data + 1) * sizeof(u16));
  // The jumps of a call are made anew with it, and a kind that skips bytes is dropped with them.
  if (IsJump(kind) || (static_cast<u8>(kind) & static_cast<u8>(PtgAttr::Choose)) != 0) return true;
  const auto bits = static_cast<u8>(kind);
  return Append(
      KeptMarkToken{bits, static_cast<u16>(data), (bits & static_cast<u8>(PtgAttr::Semi)) != 0});
}

bool KXlsbPivotFormulaDecoder::ReadFunc(OperandClass operandClass) {
  const BiffFunction function{rgce_.U16()};
  // This token states no argument count, so a function without a fixed one fails the formula.
  const auto argumentCount = GetFixedArgumentCount(function);
  return argumentCount && AppendCall(function, *argumentCount, operandClass);
}

bool KXlsbPivotFormulaDecoder::ReadFuncVar(OperandClass operandClass) {
  const auto argumentCount = rgce_.U8();
  const auto word = rgce_.U16();
  return AppendCall({func_var::kNumber.In<u16>(word), func_var::kCommand.In(word)}, argumentCount,
                    operandClass);
}

bool KXlsbPivotFormulaDecoder::AppendCall(BiffFunction function, u8 argumentCount,
                                          OperandClass operandClass) {
  const auto id = LookupHostFunctionId(function);
  if (!id) return false;
  const auto* prototype = functions_.FindFunction(*id);
  // Only the upper limit is checked, and a function without a prototype passes with any count.
  if (prototype && argumentCount > prototype->maxArguments) return false;
  return Append(FunctionToken{*id, argumentCount, operandClass});
}

bool KXlsbPivotFormulaDecoder::Append(PivotToken token) {
  formula_.tokens.push_back(std::move(token));
  return true;
}

}  // namespace xlsb
