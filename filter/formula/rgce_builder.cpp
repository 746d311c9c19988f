/*
 * Writes tokens at the end of a stream and rotates into place those that belong further forward,
 * such as jumps and cached results. Append keeps one start per operand for the tokens and one for
 * their extra data, and folds them when a token takes operands. The Insert methods rely on these
 * starts but mostly do not update them, so jumps go in just before the call that consumes the
 * arguments. Marks for the front of the formula shift everything and belong after the last token.
 */
#include "filter/formula/rgce_builder.h"

#include <algorithm>
#include <utility>

#include "filter/core/biff12/field_cursor.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

constexpr size_t kAttrSize = 4;
constexpr size_t kFuncSize = 3;
constexpr size_t kFuncVarSize = 4;

/// From the id of a PtgList to its flags.
constexpr size_t kListFlagsOffset = 4;

// Distances are stored in 16 bits; one above 65535 fails the save instead of wrapping round to a
// wrong jump.
u16 Distance(size_t bytes) {
  if (bytes > UINT16_MAX) Throw(kFormulaNotSaved);
  return static_cast<u16>(bytes);
}

/// Moves what was written since `tail` to `position`.
void MoveTailOf(FieldWriter& writer, size_t tail, size_t position) {
  const auto bytes = writer.Editable();
  std::rotate(bytes.begin() + position, bytes.begin() + tail, bytes.end());
}

}  // namespace

FieldWriter& KRgceBuilder::Append(u8 id, size_t operandCount) {
  if (operandCount > OperandCount()) Throw(kFormulaNotSaved);
  lastTokenStart_ = Size();
  // Spaces count as part of the operand that they precede, so that whatever is put in front of it
  // also goes in front of them. The exchange makes sure that the next token does not claim them
  // again.
  const size_t start = std::exchange(spacesStart_, std::nullopt).value_or(lastTokenStart_);
  if (operandCount == 0) {
    operandStarts_.push_back(start);
    extraStarts_.push_back(rgcb_.Written().size());
  } else {
    // The token's operand begins where the first of those it takes began.
    const size_t kept = OperandCount() - operandCount + 1;
    // With three operands of which two are taken, kept is 3 - 2 + 1 = 2: the second start stays
    // and now stands for the result.
    operandStarts_.erase(operandStarts_.begin() + kept, operandStarts_.end());
    extraStarts_.erase(extraStarts_.begin() + kept, extraStarts_.end());
  }
  return rgce_.U8(id);
}

FieldWriter& WriteSpace(FieldWriter& rgce, const SpaceToken& space) {
  return rgce.U8(Ptg::Attr)
      .U8(space.marksVolatile ? PtgAttr::SpaceSemi : PtgAttr::Space)
      .U16(attr_space::kKind.With(space.kind) | attr_space::kCount.With(space.count));
}

void KRgceBuilder::AppendSpace(SpaceToken space) {
  if (!spacesStart_) spacesStart_ = Size();
  WriteSpace(rgce_, space);
}

std::span<size_t> KRgceBuilder::LastOperands(size_t count) {
  if (count > OperandCount()) Throw(kFormulaNotSaved);
  return std::span(operandStarts_).last(count);
}

void KRgceBuilder::MoveTail(size_t tail, size_t position) { MoveTailOf(rgce_, tail, position); }

void KRgceBuilder::InsertAttr(size_t position, PtgAttr kind, size_t value) {
  const size_t tail = Size();
  rgce_.U8(Ptg::Attr).U8(kind).U16(Distance(value));
  MoveTail(tail, position);
}

// The starts of the other arguments go stale, here and below: the call consumes them at once.
void KRgceBuilder::MoveBeforeArguments(size_t argumentCount) {
  const auto starts = LastOperands(argumentCount + 1);
  MoveTail(starts.back(), starts.front());
}

void KRgceBuilder::InsertGotos(std::span<const size_t> argumentStarts) {
  // Goes from the last argument to the second, so that the starts still to be used stay valid.
  // With starts {0, 5, 8} and 11 bytes, the goto at 11 holds 3; then, at 15 bytes, the one at 8
  // holds 15 - 8 + 3 = 10.
  for (size_t end = Size(), i = argumentStarts.size() - 1; i > 0; end = argumentStarts[i--]) {
    // A goto holds one less than the bytes that it skips.
    InsertAttr(end, PtgAttr::Goto, Size() - end + kFuncVarSize - 1);
  }
}

void KRgceBuilder::InsertIfJumps(size_t argumentCount) {
  if (argumentCount < 2) return;
  const auto starts = LastOperands(argumentCount);
  // Measured before the gotos go in, since they change Size(). The jump adds one goto to it,
  // because the false branch begins behind the goto that ends the true one.
  const size_t trueSize = (argumentCount > 2 ? starts[2] : Size()) - starts[1];
  InsertGotos(starts);
  InsertAttr(starts[1], PtgAttr::If, trueSize + kAttrSize);
}

// Without an error the value is not replaced: the jump lands on a goto past the call.
void KRgceBuilder::InsertIfErrorJumps() {
  const auto starts = LastOperands(2);
  const size_t valueSize = Size() - starts[1];
  InsertAttr(Size(), PtgAttr::Goto, kFuncSize - 1);
  InsertAttr(starts[1], PtgAttr::IfError, valueSize);
}

void KRgceBuilder::InsertChooseJumps(size_t argumentCount) {
  if (argumentCount < 2) return;
  const auto starts = LastOperands(argumentCount);
  const size_t end = Size();
  InsertGotos(starts);

  // The offsets lead from the start of their table to each choice, and at last to the call.
  const size_t tail = Size();
  const size_t choiceCount = argumentCount - 1;
  const size_t tableSize = argumentCount * sizeof(u16);
  rgce_.U8(Ptg::Attr).U8(PtgAttr::Choose).U16(choiceCount);
  for (size_t choice = 0; choice <= choiceCount; ++choice) {
    const size_t start = choice < choiceCount ? starts[choice + 1] : end;
    // Starts were taken before the gotos went in, so each choice adds the 4 bytes of every goto
    // before it. For two choices of 3 bytes, the table has 6 bytes and holds 6, 13 and 20.
    rgce_.U16(Distance(tableSize + start - starts[1] + choice * kAttrSize));
  }
  MoveTail(tail, starts[1]);
}

void KRgceBuilder::InsertMemFunc(OperandClass operandClass) {
  const size_t start = LastOperands(1).front();
  const size_t tail = Size();
  rgce_.U8(WithClass(Ptg::MemFunc, operandClass)).U16(Distance(tail - start));
  MoveTail(tail, start);
}

void KRgceBuilder::InsertCachedResult(const CachedResultToken& result) {
  using enum CachedResultToken::Kind;
  const auto ptg = kCachedResultPtgs.Forward({result.kind, result.offsets})
                       .value_or(*kCachedResultPtgs.Forward({result.kind, false}));
  const size_t tail = Size();
  // Steps over the spaces that stood before the token, at 4 bytes each, but not past the end of
  // the stream.
  const size_t start = std::min(LastOperands(1).front() + kAttrSize * result.spacesBefore, tail);
  rgce_.U8(WithClass(ptg, result.operandClass));
  if (result.kind != WorkedOut) rgce_.U32(result.detail);
  rgce_.U16(Distance(tail - start));
  MoveTail(tail, start);
  // Keeps TakeLastAsValue on the same token after the bytes in front of it have grown.
  if (lastTokenStart_ >= start) lastTokenStart_ += Size() - tail;

  if (result.kind != Areas) return;
  const size_t extraTail = rgcb_.Written().size();
  rgcb_.Ranges(result.areas);
  MoveTailOf(rgcb_, extraTail, extraStarts_.back());
}

void KRgceBuilder::MarkVolatile(u16 unused) { InsertAttr(0, PtgAttr::Semi, unused); }

void KRgceBuilder::InsertMarks(std::span<const KeptMarkToken> marks) {
  const size_t tail = Size();
  // Written as one block and moved once, which keeps their order; moving them one by one would
  // reverse it.
  for (const auto& mark : marks) rgce_.U8(Ptg::Attr).U8(mark.kind).U16(mark.data);
  MoveTail(tail, 0);
}

void KRgceBuilder::TakeLastAsValue() {
  if (OperandCount() == 0) Throw(kFormulaNotSaved);
  const auto token = rgce_.Editable().subspan(lastTokenStart_);
  if (ClassOf(token.front()) != OperandClass::None) {
    token.front() = WithClass(PtgOf(token.front()), OperandClass::Value);
  } else if (Ptg{token.front()} == Ptg::Extended) {
    using namespace ptg_list;
    // The id of a list carries no class. It lies in the type bits of the flags, and the other
    // flags are kept.
    const auto field = token.subspan(kListFlagsOffset);
    const auto flags = static_cast<u16>((FieldCursor(field).U16() & ~kType.Mask()) |
                                        kType.With(*kTypes.Backward(OperandClass::Value)));
    std::memcpy(field.data(), &flags, sizeof flags);
  }
}

}  // namespace xlsb
