/*
 * Decodes a formula's bytes into tokens in one pass, with a cursor over the token stream and
 * another over its extra data. Run clears the state of the previous formula, then reads a token at
 * a time onto the stack; after each one it checks whether the subexpression of a cached result has
 * just ended. Handlers report trouble through Fail, which stops the loop, and Finish checks what
 * can be known only at the end, then puts the collected marks in front. The result belongs to the
 * pass and is overwritten by the next Run or Reject.
 */
#include "filter/formula/token_pass.h"

#include <algorithm>
#include <bit>

#include "filter/core/biff12/error_codes.h"
#include "filter/formula/reference_resolver.h"

namespace xlsb {
namespace {

bool RefersToOtherBook(const Token& token) {
  // Works for any token type: one without a `book` member cannot refer to another book, and the
  // test for the member is made at compile time.
  const auto test = [](const auto& value) {
    if constexpr (requires { value.book; }) {
      return value.book != kThisBook;
    } else {
      return false;
    }
  };
  return std::visit(test, token);
}

constexpr u8 kActingKinds = static_cast<u8>(PtgAttr::If) | static_cast<u8>(PtgAttr::Choose) |
                            static_cast<u8>(PtgAttr::Goto) | static_cast<u8>(PtgAttr::Sum);

/// The kind of a mark that acts on the formula, whatever other bits it has: beside its own bit,
/// those of such a kind are reserved, and a reader ignores them. Any other word is its own kind.
PtgAttr ActingKindOf(u8 bits) {
  // With exactly one acting bit, the other bits are dropped, so a goto that also has the bit of
  // Semi is a plain goto. With two or more, the word stays as it is, matches no case in ReadAttr
  // and ends in KeepMark.
  const u8 acting = bits & kActingKinds;
  return PtgAttr{std::has_single_bit(acting) ? acting : bits};
}

}  // namespace

DecodedFormula& KTokenPass::Run(ByteView rgce, ByteView rgcb, i32 sheet, FormulaSource source) {
  Reset();
  rgce_ = FieldCursor(rgce);
  rgcb_ = FieldCursor(rgcb);
  sheet_ = sheet;
  source_ = source;

  while (!rgce_.AtEnd() && result_) {
    ReadToken();
    PlaceCachedResults();
  }
  Finish();
  return result_;
}

DecodedFormula& KTokenPass::Reject() {
  Reset();
  Fail(DecodeFailure::Malformed);
  return result_;
}

void KTokenPass::Reset() {
  stack_.Clear();
  result_.anchor.reset();
  result_.failure = DecodeFailure::None;
  result_.markedVolatile = false;
  volatileMark_.reset();
  keptMarks_.clear();
  cachedResults_.clear();
}

void KTokenPass::Finish() {
  // No operand at all is accepted, as for an empty formula or one that only names its anchor. More
  // than one means that an operator or call is absent, and leftover extra data means that the two
  // streams do not match.
  if (rgce_.Overran() || rgcb_.Overran() || !rgcb_.AtEnd() || stack_.OperandCount() > 1) {
    Fail(DecodeFailure::Malformed);
  }
  if (!result_) {
    stack_.Clear();
    result_.anchor.reset();
    return;
  }
  // The stack is tidied before the marks go in, because inserting at the front shifts the position
  // of all tokens.
  stack_.RemoveOpenJumps();
  stack_.DropTrailingSpaces();
  if (!result_.tokens.empty()) {
    result_.tokens.insert(result_.tokens.begin(), keptMarks_.begin(), keptMarks_.end());
    // Inserted after the kept marks, and so ends up in front of them.
    if (volatileMark_) result_.tokens.insert(result_.tokens.begin(), *volatileMark_);
  }
  // Once one formula has noted an external reference, later ones skip the search through their
  // tokens.
  if (!resolver_.HasExternalReferences() &&
      std::ranges::any_of(result_.tokens, RefersToOtherBook)) {
    resolver_.NoteExternalReference();
  }
}

void KTokenPass::Fail(DecodeFailure failure) {
  // The first failure stands; those that follow from it do not replace it.
  if (result_) result_.failure = failure;
}

void KTokenPass::ReadToken() {
  const auto id = rgce_.U8();
  if (id > kLastPtgId) {
    Fail(DecodeFailure::Malformed);
  } else if (ClassOf(id) == OperandClass::None) {
    ReadUnclassedToken(id);
  } else {
    ReadClassedToken(PtgOf(id), ClassOf(id));
  }
}

void KTokenPass::ReadUnclassedToken(u8 id) {
  switch (Ptg{id}) {
    case Ptg::Exp: return ReadExp();
    // Parentheses take one operand and give one back, so the count stays the same.
    case Ptg::Paren: return Apply(PunctuationToken{Punctuation::Parentheses}, 1);
    case Ptg::MissArg: return stack_.PushOperand(PunctuationToken{Punctuation::MissingArgument});
    case Ptg::Str: return ReadString();
    case Ptg::Extended: return ReadList();
    case Ptg::Attr: return ReadAttr();
    case Ptg::Err: return stack_.PushOperand(ErrorToken{MapBiffErrorToHostError(rgce_.U8())});
    case Ptg::Bool: return stack_.PushOperand(BoolOfByte(rgce_.U8()));
    case Ptg::Int: return stack_.PushOperand(IntegerToken{rgce_.U16()});
    case Ptg::Num: return stack_.PushOperand(NumberToken{rgce_.F64()});
    default: break;
  }
  const auto code = kOperatorPtgs.Forward(id);
  if (!code) return Fail(DecodeFailure::Malformed);
  const OperatorToken token{.code = *code};
  Apply(token, token.IsBinary() ? 2 : 1);
}

void KTokenPass::ReadClassedToken(Ptg ptg, OperandClass operandClass) {
  switch (ptg) {
    case Ptg::Array: return ReadArray(operandClass);
    case Ptg::Func: return ReadFunc(operandClass);
    case Ptg::FuncVar: return ReadFuncVar(operandClass);
    case Ptg::Name: return ReadName(operandClass);
    case Ptg::NameX: return ReadNameX(operandClass);
    case Ptg::Ref: return PushPlacesRef(ReadCell(RelativeParts::Places), operandClass);
    case Ptg::RefN: return PushLocalRef(ReadCell(RelativeParts::Offsets), operandClass);
    case Ptg::Area: return PushPlacesRef(ReadArea(RelativeParts::Places), operandClass);
    case Ptg::AreaN: return PushLocalRef(ReadArea(RelativeParts::Offsets), operandClass);
    case Ptg::RefErr:
    case Ptg::AreaErr: return ReadDeletedRef(ptg, operandClass);
    case Ptg::Ref3d:
    case Ptg::Area3d:
    case Ptg::RefErr3d:
    case Ptg::AreaErr3d: return ReadRef3d(ptg, operandClass);

    // These only announce the subexpression that follows.
    case Ptg::MemArea:
    case Ptg::MemErr:
    case Ptg::MemNoMem:
    case Ptg::MemAreaN:
    case Ptg::MemNoMemN:
    case Ptg::MemFunc: return ReadCachedResult(ptg, operandClass);
    default: return Fail(DecodeFailure::Malformed);
  }
}

// Makes `token` the whole formula. Both streams are used up, so that the loop in Run stops and
// Finish finds no leftover data.
void KTokenPass::EndWith(Token token) {
  stack_.Clear();
  stack_.PushOperand(std::move(token));
  rgce_.Rest();
  rgcb_.Rest();
}

void KTokenPass::ReadExp() {
  // The row lies in the token and the column in the extra data; braces guarantee that they are
  // read in that order. Without extra data the column is 0. No token results, only the anchor.
  const CellAddress anchor{rgce_.I32(), rgcb_.AtEnd() ? 0 : rgcb_.I32()};
  if (!anchor.IsOnGrid()) return Fail(DecodeFailure::Malformed);
  result_.anchor = anchor;
  stack_.Clear();
  rgce_.Rest();
  rgcb_.Rest();
}

void KTokenPass::ReadAttr() {
  const auto kind = ActingKindOf(rgce_.U8());
  const size_t data = rgce_.U16();
  // Tests the bit, not the kind, so that the table is skipped even when other acting bits are set;
  // otherwise its offsets would be read as tokens. A word of 2 stands for two choices and three
  // offsets, which makes 6 bytes.
  if ((static_cast<u8>(kind) & static_cast<u8>(PtgAttr::Choose)) != 0) {
    rgce_.Skip((data + 1) * sizeof(u16));
  }

  switch (kind) {
    case PtgAttr::If: return stack_.PushJump(JumpKind::If);
    case PtgAttr::Choose: return stack_.PushJump(JumpKind::Choose);
    case PtgAttr::Goto: return stack_.PushJump(JumpKind::Goto);
    // The goto that follows belongs to the jump of IFERROR and separates no arguments, so it must
    // not count as a jump on the stack.
    case PtgAttr::IfError: return stack_.SkipNextGoto();
    case PtgAttr::Sum:
      return Apply(FunctionToken{.id = FunctionId::Sum,
                                 .argumentCount = 1,
                                 .operandClass = OperandClass::Value,
                                 .shortSum = true,
                                 .shortSumData = static_cast<u16>(data)},
                   1);
    case PtgAttr::Semi:
      result_.markedVolatile = true;
      volatileMark_ = VolatileMarkToken{static_cast<u16>(data)};
      return;
    case PtgAttr::Space:
    case PtgAttr::SpaceSemi:
      result_.markedVolatile |= kind == PtgAttr::SpaceSemi;
      return stack_.PushSpace({attr_space::kKind.In<SpaceKind>(data),
                               attr_space::kCount.In<u8>(data), kind == PtgAttr::SpaceSemi});
    case PtgAttr::None:
      // Some writers leave out the kind of a goto.
      if (!stack_.HasOpenJumps()) return Fail(DecodeFailure::WrongArgumentCount);
      if (!stack_.SkipsNextGoto()) stack_.PushJump(JumpKind::Goto);
      return;
    default: return KeepMark(kind, static_cast<u16>(data));
  }
}

/// A mark of several acting kinds is dropped: its jump could land on no token where the mark is
/// kept, and the formula's own tokens already say what it computes.
void KTokenPass::KeepMark(PtgAttr kind, u16 data) {
  const auto bits = static_cast<u8>(kind);
  if ((bits & kActingKinds) != 0) return;
  const bool marksVolatile = (bits & static_cast<u8>(PtgAttr::Semi)) != 0;
  result_.markedVolatile |= marksVolatile;
  keptMarks_.push_back({bits, data, marksVolatile});
}

void KTokenPass::ReadCachedResult(Ptg ptg, OperandClass operandClass) {
  const auto form = kCachedResultPtgs.Backward(ptg);
  CachedResultToken token{form->first, operandClass, form->second};
  if (token.kind != CachedResultToken::Kind::WorkedOut) token.detail = rgce_.U32();
  // Lets the builder put the token back behind the same number of spaces. The field has 8 bits, so
  // the number stops at 255.
  token.spacesBefore = static_cast<u8>(std::min<size_t>(stack_.PendingSpaceCount(), UINT8_MAX));
  const size_t length = rgce_.U16();
  if (token.kind == CachedResultToken::Kind::Areas && !rgcb_.AtEnd()) {
    const size_t count = rgcb_.U32();
    // The count comes from the data, so memory is reserved only for the ranges that are really
    // there.
    const size_t present = std::min(count, rgcb_.Left() / FieldCursor::kRfxSize);
    token.areas.reserve(present);
    for (size_t i = 0; i < present; ++i) token.areas.push_back(rgcb_.Rfx());
    // Fewer bytes than one range are left here, so this step runs past the end, and Finish then
    // rejects the formula.
    if (present < count) rgcb_.Skip(FieldCursor::kRfxSize);
  }
  if (length <= rgce_.Left()) {
    // The end is kept as the number of bytes that will be left then: with 20 left and a length of
    // 12, the subexpression ends when 8 are left. The operand count at this point shows later
    // whether exactly one was added.
    cachedResults_.push_back({rgce_.Left() - length, stack_.OperandCount(), std::move(token)});
  }
}

/// A result or mark is kept only where its subexpression ends on a token and is one operand.
void KTokenPass::PlaceCachedResults() {
  // Results can be nested, and the inner one, pushed later, is placed first; the loop goes on
  // because an outer one may end on the same token. One whose end was passed in the middle of a
  // token is dropped, as is one of length 0, which has added no operand.
  while (!cachedResults_.empty() && cachedResults_.back().end >= rgce_.Left()) {
    auto pending = std::move(cachedResults_.back());
    cachedResults_.pop_back();
    if (pending.end == rgce_.Left() && stack_.OperandCount() == pending.operandCount + 1) {
      Apply(std::move(pending.token), 1);
    }
  }
}

}  // namespace xlsb
