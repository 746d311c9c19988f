/*
 * Keeps a token vector along with the positions of its operands, its pending spaces and its open
 * jumps. operandStarts_, spacesStart_ and jumps_ hold indexes into tokens_, so code that removes
 * or moves tokens has to think of all three. Jumps wait in order of position until CloseJumps
 * measures them or RemoveOpenJumps takes away the rest.
 */
#include "filter/formula/token_stack.h"

#include <algorithm>
#include <utility>

namespace xlsb {

void KTokenStack::Clear() {
  tokens_.clear();
  operandStarts_.clear();
  jumps_.clear();
  spacesStart_.reset();
}

void KTokenStack::PushSpace(SpaceToken space) {
  // Only the first space of a run sets the start: with spaces at 4 and 5 and the operand's token
  // at 6, NextStart gives 4.
  if (!spacesStart_) spacesStart_ = tokens_.size();
  tokens_.emplace_back(space);
}

void KTokenStack::DropTrailingSpaces() {
  spacesStart_.reset();
  // Without an operand, what is left is spaces and marks that stand in front of nothing.
  if (operandStarts_.empty()) return tokens_.clear();
  while (std::holds_alternative<SpaceToken>(tokens_.back())) tokens_.pop_back();
}

size_t KTokenStack::PendingSpaceCount() const {
  if (!spacesStart_) return 0;
  const auto pending = std::span(tokens_).subspan(*spacesStart_);
  // Jumps can stand among the pending spaces, and are not counted.
  return static_cast<size_t>(std::ranges::count_if(
      pending, [](const Token& token) { return std::holds_alternative<SpaceToken>(token); }));
}

size_t KTokenStack::SkipSpaces(size_t start, size_t end) const {
  while (start < end && std::holds_alternative<SpaceToken>(tokens_[start])) ++start;
  return start;
}

// The count runs from 1 to OperandCount(). The pointer leads into tokens_ and holds only until the
// vector changes.
const NameToken* KTokenStack::LeadingName(size_t count) const {
  const size_t operand = operandStarts_.size() - count;
  const size_t end = count > 1 ? operandStarts_[operand + 1] : tokens_.size();
  const size_t start = SkipSpaces(operandStarts_[operand], end);
  if (start == end) return nullptr;
  const auto* name = std::get_if<NameToken>(&tokens_[start]);
  return end == start + 1 && name && !name->isCall ? name : nullptr;
}

void KTokenStack::RemoveLeadingName(size_t count) {
  const size_t operand = operandStarts_.size() - count;
  const size_t start = operandStarts_[operand];
  const size_t end = count > 1 ? operandStarts_[operand + 1] : tokens_.size();
  const auto first = tokens_.begin() + static_cast<std::ptrdiff_t>(start);
  const auto name = tokens_.begin() + static_cast<std::ptrdiff_t>(SkipSpaces(start, end));
  // The call stands for the name, so the spaces in front of the name go in front of the call.
  const size_t spaces = static_cast<size_t>(name - first);
  // With three operands, (space, name, 1, 2) becomes (1, 2, space) with spacesStart_ at 2, and the
  // starts 0, 2, 3 become 0, 1.
  const auto afterName = tokens_.erase(name);
  std::rotate(first, afterName, tokens_.end());
  if (spaces > 0) spacesStart_ = tokens_.size() - spaces;

  const size_t removed = spaces + 1;
  operandStarts_.erase(operandStarts_.begin() + static_cast<std::ptrdiff_t>(operand));
  for (size_t later = operand; later < operandStarts_.size(); ++later) {
    operandStarts_[later] -= removed;
  }
  for (auto jump = jumps_.rbegin(); jump != jumps_.rend() && jump->index > start; ++jump) {
    jump->index -= removed;
  }
}

void KTokenStack::PushJump(JumpKind kind) {
  // The goto and the marker that waited for it cancel out, and no token is added.
  if (kind == JumpKind::Goto && SkipsNextGoto()) return jumps_.pop_back();
  jumps_.push_back({tokens_.size(), false});
  tokens_.emplace_back(JumpToken{kind});
}

void KTokenStack::CloseJumps() {
  std::optional<size_t> next;
  // A jump before the call's first argument belongs to an enclosing call.
  for (; HasOpenJumps() && jumps_.back().index > operandStarts_.back(); jumps_.pop_back()) {
    const auto [index, isSkipMarker] = jumps_.back();
    if (isSkipMarker) continue;
    // In IF(A1,1,2) with jumps at 1, 3 and 5, those at 3 and 1 each get length 1, the tokens
    // before the next jump. The last has no next one and is left as it is.
    if (next) std::get<JumpToken>(tokens_[index]).length = static_cast<u16>(*next - index - 1);
    next = index;
  }
}

// operandStarts_ is not corrected, so this is for the end of a formula, where DropTrailingSpaces
// only asks whether it is empty.
void KTokenStack::RemoveOpenJumps() {
  if (!HasOpenJumps()) return;
  // Marked first and removed together, since a damaged formula may have thousands.
  const Token unwanted = JumpToken{.length = UINT16_MAX};
  for (const auto& jump : std::exchange(jumps_, {})) {
    if (!jump.isSkipMarker) tokens_[jump.index] = unwanted;
  }
  std::erase(tokens_, unwanted);
}

}  // namespace xlsb
