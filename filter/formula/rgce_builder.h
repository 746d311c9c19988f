#pragma once

#include <optional>

#include "filter/core/biff12/field_writer.h"
#include "filter/formula/ptg.h"
#include "sdk/token.h"

namespace xlsb {

/// PtgAttrSpace, or PtgAttrSpaceSemi where the space carries the volatile mark.
FieldWriter& WriteSpace(FieldWriter& rgce, const SpaceToken& space);

/// Builds a token stream. It knows where each operand begins, so that tokens can be put in front
/// of and between the arguments of a call. What cannot be done throws kFormulaNotSaved.
class KRgceBuilder {
 public:
  /// What is put in front of an operand takes its extra data in front of the operand's.
  KRgceBuilder(FieldWriter& rgce, FieldWriter& rgcb) : rgce_(rgce), rgcb_(rgcb) {}

  void Reset() {
    operandStarts_.clear();
    extraStarts_.clear();
    spacesStart_.reset();
  }

  /// Begins a token that makes one operand of the last `operandCount`. Its fields follow.
  FieldWriter& Append(u8 id, size_t operandCount = 0);
  FieldWriter& Append(Ptg ptg, size_t operandCount = 0) {
    return Append(static_cast<u8>(ptg), operandCount);
  }

  /// Writes spaces that belong to the operand or call that follows them.
  void AppendSpace(SpaceToken space);

  size_t OperandCount() const { return operandStarts_.size(); }

  /// Makes the last operand the first of `argumentCount` + 1.
  void MoveBeforeArguments(size_t argumentCount);

  /// Each is called between a function's last argument and its own token.
  void InsertIfJumps(size_t argumentCount);
  void InsertChooseJumps(size_t argumentCount);
  /// For IFERROR, whose token has no argument count.
  void InsertIfErrorJumps();

  /// Puts a PtgMemFunc in front of the last operand.
  void InsertMemFunc(OperandClass operandClass);

  /// Puts the token that keeps the result of the last operand in front of it.
  void InsertCachedResult(const CachedResultToken& result);

  /// Puts the volatile mark in front of the formula, with what its data word held.
  void MarkVolatile(u16 unused);
  /// Puts the marks in front of the formula, in their order.
  void InsertMarks(std::span<const KeptMarkToken> marks);

  /// Gives the value class to the last token, when it has a class.
  void TakeLastAsValue();

 private:
  size_t Size() const { return rgce_.Written().size(); }
  std::span<size_t> LastOperands(size_t count);

  /// Moves what was written since `tail` to `position`.
  void MoveTail(size_t tail, size_t position);
  void InsertAttr(size_t position, PtgAttr kind, size_t value);

  /// Ends each argument but the first with a goto past the call.
  void InsertGotos(std::span<const size_t> argumentStarts);

  FieldWriter& rgce_;
  FieldWriter& rgcb_;
  std::vector<size_t> operandStarts_;
  /// Where the extra data of each operand begins.
  std::vector<size_t> extraStarts_;
  size_t lastTokenStart_ = 0;
  /// Of the spaces written since the last token.
  std::optional<size_t> spacesStart_;
};

}  // namespace xlsb
