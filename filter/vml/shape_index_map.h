#pragma once

#include <unordered_map>
#include <unordered_set>

#include "platform/types.h"

namespace drawing {
class AbstractShape;
}

namespace xlsb {

/// Which of a sheet's shapes carries which VML number, while the sheet is read. It is how the VML
/// part finds the twins that the drawing part has made. No shape is owned.
class KShapeIndexMap {
 public:
  void SetEntry2(i32 id, drawing::AbstractShape& shape);

  /// Null when there is none.
  drawing::AbstractShape* GetEntry2(i32 id) const;

  /// Forgets a shape. With `keepIds` its VML numbers count as removed, and their shapes are not
  /// imported.
  void RemoveShape(const drawing::AbstractShape& shape, bool keepIds);
  bool IsRemoved(i32 id) const { return removedVmlIds_.contains(id); }

 private:
  std::unordered_map<i32, drawing::AbstractShape*> byVmlId_;
  /// Every number that a shape was entered under, also one that another shape has taken since.
  std::unordered_multimap<const drawing::AbstractShape*, i32> vmlIdsByShape_;
  std::unordered_set<i32> removedVmlIds_;
};

}  // namespace xlsb
