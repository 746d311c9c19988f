/*
 * Writes the tokens of a pivot formula as the bytes of the file. Encode clears the last result,
 * hands each token in order to the Write overload for its type, and then checks that one operand
 * is left. The builder rgce_ keeps count of the operands in buffer_, and tokens that consume
 * operands ask Takes first. pnames_ gathers the references in the order of the numbers written for
 * them, so it belongs with the buffer of the same Encode.
 */
#include "filter/pivot/pivot_formula_encoder.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/formula/catalogue.h"
#include "filter/formula/extra_data.h"
#include "filter/formula/ptg.h"
#include "filter/formula/rgce_builder.h"
#include "sdk/formulas.h"

namespace xlsb {

const XlsbFormulaBuffer& KXlsbPivotFormulaEncoder::Encode(const PivotFormula& formula) {
  Clear();
  const auto write = [this](const PivotToken& token) {
    return std::visit([this](const auto& alternative) { return Write(alternative); }, token);
  };
  // The tokens 1 2 leave two operands and fail, while 1 2 + leaves one. A failure can come
  // halfway, so what was written, PNames included, is cleared before the error goes in. An empty
  // formula gives an empty buffer.
  if (!std::ranges::all_of(formula, write) || (!formula.empty() && rgce_.OperandCount() != 1)) {
    Clear();
    Write(ErrorToken{ErrorCode::Name});
  }
  return buffer_;
}

void KXlsbPivotFormulaEncoder::Clear() {
  buffer_.Clear();
  // The builder's operands refer to bytes in the buffer, so the two are emptied together. pnames_
  // goes with them because its size numbers the next reference.
  rgce_.Reset();
  pnames_.clear();
}

bool KXlsbPivotFormulaEncoder::Write(const IntegerToken& token) {
  // The operand is an unsigned 16-bit word: 65535 is still written as Int, while 65536 and -1
  // become Num.
  if (token.value < 0 || token.value > UINT16_MAX) {
    return Write(NumberToken{static_cast<double>(token.value)});
  }
  rgce_.Append(Ptg::Int).U16(token.value);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const NumberToken& token) {
  rgce_.Append(Ptg::Num).F64(token.value);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const SpaceToken& token) {
  rgce_.AppendSpace(token);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const VolatileMarkToken& token) {
  // This goes straight to the buffer and not through rgce_.Append, so the mark does not count as
  // an operand.
  buffer_.rgce.U8(Ptg::Attr).U8(PtgAttr::Semi).U16(token.unusedAsRead);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const KeptMarkToken& token) {
  buffer_.rgce.U8(Ptg::Attr).U8(token.kind).U16(token.data);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const BoolToken& token) {
  rgce_.Append(Ptg::Bool).U8(BoolByte(token));
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const StringToken& token) {
  // Text that is too long is cut, and does not fail the formula.
  rgce_.Append(Ptg::Str).WriteU16WString(WStrView(token.text).substr(0, kLongestFormulaString));
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const ErrorToken& token) {
  rgce_.Append(Ptg::Err).U8(ErrorToBErr(token.code));
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const OperatorToken& token) {
  const auto id = kOperatorPtgs.Backward(token.code);
  const size_t operandCount = token.IsBinary() ? 2 : 1;
  // The check must come before Append, which replaces the operands taken by one result.
  if (!id || !Takes(operandCount)) return false;
  rgce_.Append(*id, operandCount);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const PunctuationToken& token) {
  if (token.mark == Punctuation::MissingArgument) {
    // An omitted argument counts as an operand, so that a call with it still finds its full
    // argument count.
    rgce_.Append(Ptg::MissArg);
    return true;
  }
  if (!Takes(1)) return false;
  rgce_.Append(Ptg::Paren, 1);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const FunctionToken& token) {
  if (!Takes(token.argumentCount)) return false;
  // The short form has room for one argument only; a SUM with any other count is written as an
  // ordinary call.
  if (token.shortSum && token.id == FunctionId::Sum && token.argumentCount == 1) {
    rgce_.Append(Ptg::Attr, 1).U8(PtgAttr::Sum).U16(token.shortSumData);
    return true;
  }
  const auto* prototype = functions_.FindFunction(token.id);
  const auto function = MapHostFunctionId(token.id);
  if (!function || (prototype && (prototype->future || prototype->suite))) return false;
  // A call made in the host takes values; one that was read keeps the class of its token.
  const auto operandClass =
      token.operandClass == OperandClass::None ? OperandClass::Value : token.operandClass;
  // The jumps that were read with the call were left out; they are made anew for its arguments.
  if (!function->isCommand && GetFixedArgumentCount(*function)) {
    // Jumps go in before the call itself is appended, while its arguments are still separate
    // operands whose beginnings are known. Takes has already made sure that they are there.
    if (*function == kIfErrorFunction) rgce_.InsertIfErrorJumps();
    rgce_.Append(WithClass(Ptg::Func, operandClass), token.argumentCount).U16(function->number);
  } else {
    if (*function == kIfFunction) rgce_.InsertIfJumps(token.argumentCount);
    if (*function == kChooseFunction) rgce_.InsertChooseJumps(token.argumentCount);
    rgce_.Append(WithClass(Ptg::FuncVar, operandClass), token.argumentCount)
        .U8(token.argumentCount)
        .U16(func_var::kNumber.With(function->number) | func_var::kCommand.If(function->isCommand));
  }
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const PivotReferenceToken& token) {
  // The number is the size before the push: the first reference gets 0, the second 1. Swapping the
  // two statements would shift each number by one.
  rgce_.Append(Ptg::Extended).U8(Eptg::SxName).U32(pnames_.size());
  pnames_.push_back(token);
  return true;
}

}  // namespace xlsb
