#include "filter/drawing/anchor_box.h"

#include <algorithm>

namespace xlsb {
namespace {

using drawing::AnchorType;

i64 PositionOf(CellOffset place, const IAxisMetrics& axis) {
  return axis.Start(place.index) + std::min(place.offset, axis.Size(place.index));
}

i64 UncutPositionOf(CellOffset place, const IAxisMetrics& axis) {
  return axis.Start(place.index) + place.offset;
}

}  // namespace

drawing::Rect AnchorBox(const drawing::ShapeAnchor& anchor, const ISheetMetrics& metrics) {
  const auto x = PositionOf(anchor.from.column, metrics.Columns());
  const auto y = PositionOf(anchor.from.row, metrics.Rows());
  // A given size may reach beyond the last row or column that is not hidden.
  const auto endOf = anchor.type == AnchorType::TwoCell ? PositionOf : UncutPositionOf;
  return {x, y, std::max<i64>(endOf(anchor.to.column, metrics.Columns()) - x, 0),
          std::max<i64>(endOf(anchor.to.row, metrics.Rows()) - y, 0)};
}

drawing::AnchorPoint FarCornerOf(const drawing::AnchorPoint& from, const drawing::AnchorPoint& to) {
  return {std::max(to.column, from.column), std::max(to.row, from.row)};
}

drawing::AnchorPoint StoredFarCorner(const drawing::ShapeAnchor& anchor) {
  const auto& asRead = anchor.toAsRead;
  return asRead && FarCornerOf(anchor.from, *asRead) == anchor.to ? *asRead : anchor.to;
}

void SetAnchorBox(drawing::ShapeAnchor& anchor, const drawing::Rect& box,
                  const ISheetMetrics& metrics) {
  anchor.from = {metrics.Columns().Locate(box.x), metrics.Rows().Locate(box.y)};
  anchor.to = {metrics.Columns().Locate(box.x + box.width),
               metrics.Rows().Locate(box.y + box.height)};
  anchor.toAsRead.reset();
}

}  // namespace xlsb
