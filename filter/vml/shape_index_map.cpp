#include "filter/vml/shape_index_map.h"

namespace xlsb {

drawing::AbstractShape* KShapeIndexMap::GetEntry2(i32 id) const {
  const auto entry = byVmlId_.find(id);
  return entry == byVmlId_.end() ? nullptr : entry->second;
}

void KShapeIndexMap::RemoveShape(const drawing::AbstractShape& shape, bool keepIds) {
  const auto isOfShape = [&shape](const auto& entry) { return entry.second == &shape; };
  for (const auto& entry : byVmlId_) {
    if (keepIds && isOfShape(entry)) removedVmlIds_.insert(entry.first);
  }
  std::erase_if(byVmlId_, isOfShape);
}

}  // namespace xlsb
