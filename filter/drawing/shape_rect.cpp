/*
 * Finds where a shape lies on its sheet by mapping its rectangle through each enclosing group in
 * turn, from child coordinates to those of the parent. The work is done in doubles and converted
 * to twips only at the end, so rounding does not build up through nested groups.
 */
#include "filter/drawing/shape_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace xlsb {
namespace {

RectF ToRectF(const drawing::Rect& rect) {
  return {static_cast<double>(rect.x), static_cast<double>(rect.y), static_cast<double>(rect.width),
          static_cast<double>(rect.height)};
}

drawing::Transform2D TransformOf(const drawing::AbstractShape& shape) {
  return shape.transform.value_or(drawing::Transform2D());
}

i32 ToTwips(double emu) {
  using Limits = std::numeric_limits<i32>;
  // NaN passes through clamp unchanged, and casting it to an integer is undefined. The clamp below
  // does the same service for values beyond i32.
  if (std::isnan(emu)) return 0;
  return static_cast<i32>(std::clamp<double>(emu / kEmuPerTwip, Limits::min(), Limits::max()));
}

}  // namespace

RectF ScaleRectIntoFrame(const RectF& rect, const RectF& target, const RectF& frame) {
  // An empty frame keeps the size unscaled instead of dividing by zero. With a frame 100 wide at 0
  // and a target 200 wide at 1000, a left of 50 becomes 1100.
  const double scaleX = frame.width > 0 ? target.width / frame.width : 1.0;
  const double scaleY = frame.height > 0 ? target.height / frame.height : 1.0;
  return {target.left + (rect.left - frame.left) * scaleX,
          target.top + (rect.top - frame.top) * scaleY, rect.width * scaleX, rect.height * scaleY};
}

RectF GetShapeRectInGroupSpace(const drawing::AbstractShape& shape) {
  const auto rect = ToRectF(TransformOf(shape).rect);
  const auto* group = shape.Parent();
  if (!group) return rect;
  return ScaleRectIntoFrame(rect, GetShapeRectInGroupSpace(*group),
                            ToRectF(TransformOf(*group).childFrame));
}

TwipsRect GetShapeRectTwips(const drawing::AbstractShape& shape) {
  const auto rect = GetShapeRectInGroupSpace(shape);
  return {ToTwips(rect.left), ToTwips(rect.top), ToTwips(rect.left + rect.width),
          ToTwips(rect.top + rect.height)};
}

}  // namespace xlsb
