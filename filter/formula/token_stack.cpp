#include "filter/formula/token_stack.h"

#include <utility>

namespace xlsb {

void KTokenStack::Clear() {
  tokens_.clear();
  operandStarts_.clear();
  jumps_.clear();
}

const NameToken* KTokenStack::LeadingName(size_t count) const {
  const size_t operand = operandStarts_.size() - count;
  const size_t start = operandStarts_[operand];
  const size_t end = count > 1 ? operandStarts_[operand + 1] : tokens_.size();
  const auto* name = std::get_if<NameToken>(&tokens_[start]);
  return end == start + 1 && name && !name->isCall ? name : nullptr;
}

void KTokenStack::RemoveLeadingName(size_t count) {
  const auto operand = operandStarts_.end() - count;
  const size_t index = *operand;
  tokens_.erase(tokens_.begin() + index);
  for (auto later = operandStarts_.erase(operand); later != operandStarts_.end(); ++later) --*later;
  for (auto jump = jumps_.rbegin(); jump != jumps_.rend() && jump->index > index; ++jump) {
    --jump->index;
  }
}

void KTokenStack::PushJump(JumpKind kind) {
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
    if (next) std::get<JumpToken>(tokens_[index]).length = static_cast<u16>(*next - index - 1);
    next = index;
  }
}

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
