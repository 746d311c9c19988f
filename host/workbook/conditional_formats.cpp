/*
 * Keeps conditional formats with their formulas moved out into a pool. Packed() walks a format
 * with ForEachFormula, pushes one id for each formula and empties it; At() copies the held format
 * and walks it the same way to fill the formulas in again. Nothing records which id belongs to
 * which formula, so both walks must visit the same formulas in the same order.
 */
#include "host/workbook/conditional_formats.h"

#include "sdk/results.h"

namespace host {
namespace {

void ForEachFormula(KCondFmtValue& value, const auto& each) { each(value.formula); }

void ForEachFormula(KCondFmtColorScale& scale, const auto& each) {
  ForEachFormula(scale.minimum.value, each);
  // An absent middle takes no id. The held format keeps that absence, so the walk in At() skips it
  // too.
  if (scale.middle) ForEachFormula(scale.middle->value, each);
  ForEachFormula(scale.maximum.value, each);
}

void ForEachFormula(KCondFmtDataBar& bar, const auto& each) {
  ForEachFormula(bar.minimum, each);
  ForEachFormula(bar.maximum, each);
}

void ForEachFormula(KCondFmtIconSet& icons, const auto& each) {
  for (auto& threshold : icons.thresholds) ForEachFormula(threshold.value, each);
}

void ForEachFormula(CellValueCondition& condition, const auto& each) {
  each(condition.formula1);
  each(condition.formula2);
}

void ForEachFormula(TextCondition& condition, const auto& each) {
  each(condition.formula);
  each(condition.operand);
}

void ForEachFormula(TimePeriodCondition& condition, const auto& each) { each(condition.formula); }
void ForEachFormula(ContentCondition& condition, const auto& each) { each(condition.formula); }
void ForEachFormula(ExpressionCondition& condition, const auto& each) { each(condition.formula); }
// Kinds without formulas still need an overload, since the visit below must compile for each kind
// of rule.
void ForEachFormula(RankCondition&, const auto&) {}
void ForEachFormula(AverageCondition&, const auto&) {}
void ForEachFormula(UniquenessCondition&, const auto&) {}

template <class Of>
void ForEachFormula(Boxed<Of>& boxed, const auto& each) {
  ForEachFormula(*boxed, each);
}

/// Calls `each` with every formula of the format, always in the same order for the same shape.
void ForEachFormula(ConditionalFormat& format, const auto& each) {
  for (auto& rule : format.rules) {
    std::visit([&](auto& kind) { ForEachFormula(kind, each); }, rule.kind);
    each(rule.thirdFormula);
  }
}

bool IsKept(const ConditionalFormat& format) {
  return !format.ranges.empty() && !format.rules.empty();
}

}  // namespace

size_t ConditionalFormats::Checked(size_t index) const {
  if (index >= held_.size()) Throw(E_INVALIDARG);
  return index;
}

ConditionalFormat ConditionalFormats::At(size_t index) const {
  const auto& held = held_[Checked(index)];
  auto format = held.format;
  auto id = formulaIds_.begin() + static_cast<ptrdiff_t>(held.firstFormula);
  // The id advances for an empty formula as well; otherwise those after it would get the wrong
  // tokens.
  ForEachFormula(format, [&](TokenVector& formula) {
    if (const auto packed = *id++; packed != kEmpty) formulas_.Read(packed, formula);
  });
  return format;
}

ConditionalFormats::Held ConditionalFormats::Packed(ConditionalFormat format) {
  const size_t first = formulaIds_.size();
  ForEachFormula(format, [&](TokenVector& formula) {
    formulaIds_.push_back(formula.empty() ? kEmpty : formulas_.Add(formula));
    // Swapping with a new vector gives the memory back, which clear() would not do.
    TokenVector{}.swap(formula);
  });
  return {std::move(format), first};
}

void ConditionalFormats::Add(ConditionalFormat format) {
  // A format without ranges or without rules is dropped silently.
  if (IsKept(format)) held_.push_back(Packed(std::move(format)));
}

void ConditionalFormats::Replace(size_t index, ConditionalFormat format) {
  Checked(index);
  if (!IsKept(format)) {
    // Replacing with a format that is not kept removes the old one, so the indexes after it move
    // down by one.
    held_.erase(held_.begin() + static_cast<ptrdiff_t>(index));
    return;
  }
  held_[index] = Packed(std::move(format));
}

}  // namespace host
