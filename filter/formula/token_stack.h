#pragma once

#include <utility>

#include "sdk/token.h"

namespace xlsb {

/// Builds a token vector. It knows where each operand begins, and which jumps still wait for the
/// call that they belong to.
class KTokenStack {
 public:
  explicit KTokenStack(TokenVector& tokens) : tokens_(tokens) {}

  void Clear();

  template <class T>
  void PushOperand(T&& token) {
    operandStarts_.push_back(NextStart());
    tokens_.emplace_back(std::forward<T>(token));
  }

  /// Spaces belong to the operand that follows them, and are no operand themselves.
  void PushSpace(SpaceToken space);
  /// At the end of a formula, after the open jumps have gone: spaces stand in front of a token, so
  /// those that none follows go.
  void DropTrailingSpaces();
  /// Those that wait for the operand that follows them.
  size_t PendingSpaceCount() const;

  /// Appends a token that makes one operand of the last `count`; false when there are fewer.
  template <class T>
  [[nodiscard]] bool Apply(T&& token, size_t count) {
    if (count > operandStarts_.size()) return false;
    const size_t first = operandStarts_.size() - count;
    operandStarts_.resize(first + 1, NextStart());
    tokens_.emplace_back(std::forward<T>(token));
    return true;
  }

  size_t OperandCount() const { return operandStarts_.size(); }

  /// The first of the last `count` operands, when it is nothing but a name.
  const NameToken* LeadingName(size_t count) const;
  void RemoveLeadingName(size_t count);

  void PushJump(JumpKind kind);

  /// The next goto belongs to a function that the host runs without jumps.
  void SkipNextGoto() { jumps_.push_back({tokens_.size(), true}); }

  bool HasOpenJumps() const { return !jumps_.empty(); }
  bool SkipsNextGoto() const { return HasOpenJumps() && jumps_.back().isSkipMarker; }

  /// Gives their lengths to the jumps of the IF or CHOOSE that was applied last.
  void CloseJumps();

  /// Removes the jumps that no call took.
  void RemoveOpenJumps();

 private:
  struct OpenJump {
    size_t index;
    bool isSkipMarker;
  };

  /// Where the next operand begins, with the spaces in front of it; ends the run of spaces.
  size_t NextStart() { return std::exchange(spacesStart_, std::nullopt).value_or(tokens_.size()); }

  /// The first token of the operand at `start` that is not a space.
  size_t SkipSpaces(size_t start, size_t end) const;

  TokenVector& tokens_;
  std::vector<size_t> operandStarts_;
  std::optional<size_t> spacesStart_;
  std::vector<OpenJump> jumps_;
};

}  // namespace xlsb
