// The place of a shape on its sheet, through the groups that hold it.
#pragma once

#include "sdk/shape.h"

namespace xlsb {

struct RectF {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

struct TwipsRect {
  i32 left = 0;
  i32 top = 0;
  i32 right = 0;
  i32 bottom = 0;

  friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

/// Maps `rect`, which is given in the coordinates of `frame`, into `target`.
RectF ScaleRectIntoFrame(const RectF& rect, const RectF& target, const RectF& frame);

/// In EMU.
RectF GetShapeRectInGroupSpace(const drawing::AbstractShape& shape);

/// Each edge is truncated toward zero.
TwipsRect GetShapeRectTwips(const drawing::AbstractShape& shape);

}  // namespace xlsb
