/*
 * Keeps the relation of numbers and shapes in both directions, so that a shape can be forgotten by
 * its address without a scan of the numbers.
 */
#include "filter/vml/shape_index_map.h"

namespace xlsb {

void KShapeIndexMap::SetEntry2(i32 id, drawing::AbstractShape& shape) {
  byVmlId_[id] = &shape;
  vmlIdsByShape_.emplace(&shape, id);
}

drawing::AbstractShape* KShapeIndexMap::GetEntry2(i32 id) const {
  const auto entry = byVmlId_.find(id);
  return entry == byVmlId_.end() ? nullptr : entry->second;
}

void KShapeIndexMap::RemoveShape(const drawing::AbstractShape& shape, bool keepIds) {
  for (auto [entry, end] = vmlIdsByShape_.equal_range(&shape); entry != end; ++entry) {
    const auto id = entry->second;
    // The number may have passed to a later shape, whose entry must stay, or be listed twice and
    // already erased.
    if (GetEntry2(id) != &shape) continue;
    byVmlId_.erase(id);
    if (keepIds) removedVmlIds_.insert(id);
  }
  vmlIdsByShape_.erase(&shape);
}

}  // namespace xlsb
