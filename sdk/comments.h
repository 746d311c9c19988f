#pragma once

#include "sdk/range.h"
#include "sdk/service.h"

namespace drawing {
class AbstractShape;
class ShapeTree;
}  // namespace drawing

/// The notes on a sheet's cells. Each is a shape, with its `comment` and its `textFrame` set, and
/// a cell has at most one.
class IComments : public Service<SheetService::Comments> {
 public:
  /// Its shapes are the comments, in the order of their creation. They are made here, not there.
  virtual drawing::ShapeTree& Layer() = 0;
  virtual const drawing::ShapeTree& Layer() const = 0;

  /// Null when the cell has none.
  virtual drawing::AbstractShape* Find(CellAddress cell) const = 0;

  /// A new comment is empty and hidden, and has no box: a save gives it one of the usual size
  /// beside its cell. Throws E_INVALIDARG for a cell that is not on the grid.
  virtual drawing::AbstractShape& FindOrCreate(CellAddress cell) = 0;
};
