#pragma once

#include "sdk/shape.h"
#include "sdk/shape_ids.h"
#include "sdk/workbook.h"

namespace xlsb {

/// Gives a shape the number of its VML form, `wished` if it may have that, and returns it. It is
/// also the shape's id in the drawing and in the sheet's records, except for a camera picture.
inline u32 AssignShapeId(IBook& book, drawing::AbstractShape& shape, std::optional<u32> wished) {
  const u32 id = book.Get<IShapeIds>().Assign(shape, wished);
  if (shape.IsCamera()) {
    shape.cameraVmlId = id;
  } else {
    shape.SetId(id);
  }
  return id;
}

}  // namespace xlsb
