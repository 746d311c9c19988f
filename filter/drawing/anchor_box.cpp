/*
 * Converts between the corners of an anchor, each a cell with an offset on both axes, and a box in
 * sheet coordinates, with the starts and sizes of cells taken from the sheet's metrics. AnchorBox
 * and SetAnchorBox are the two directions. PlaceCorners corrects corners as a file gives them, and
 * StoredCorners repeats that correction to find out whether the file's corners still hold.
 */
#include "filter/drawing/anchor_box.h"

#include <algorithm>

namespace xlsb {
namespace {

using drawing::AnchorPoint;
using drawing::AnchorType;
using drawing::Placement;

i64 PositionOf(CellOffset place, const IAxisMetrics& axis) {
  // In a cell that starts at 1000 and is 600 wide, the offset 700 gives 1600 here and 1700 in
  // UncutPositionOf.
  return axis.Start(place.index) + std::min(place.offset, axis.Size(place.index));
}

i64 UncutPositionOf(CellOffset place, const IAxisMetrics& axis) {
  return axis.Start(place.index) + place.offset;
}

void ClampToCell(CellOffset& place, i64 lowest, const IAxisMetrics& axis) {
  // With other fonts and on other screens a cell is up to half as large again, and real files have
  // such offsets. Cutting them would shrink the shape for its author.
  const auto size = axis.Size(place.index);
  // For a size of 600 an offset of 900 is kept and 901 becomes 600. In a hidden cell, of size 0,
  // any positive offset becomes 0.
  place.offset = place.offset > size + size / 2 ? size : std::max(place.offset, lowest);
}

void ClampToCell(AnchorPoint& point, i64 lowest, const ISheetMetrics& metrics) {
  ClampToCell(point.column, lowest, metrics.Columns());
  ClampToCell(point.row, lowest, metrics.Rows());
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

drawing::AnchorCorners PlaceCorners(drawing::AnchorCorners corners, drawing::Placement placement,
                                    const ISheetMetrics& metrics) {
  auto& [from, to] = corners;
  if (placement == Placement::Absolute) {
    ClampToCell(from, 0, metrics);
    ClampToCell(to, 0, metrics);
  } else if (placement == Placement::Move) {
    // Only the far corner is cut, and the low bound leaves its negative offsets in place, where an
    // absolute placement raises them to 0.
    ClampToCell(to, -kMaxCoordinate, metrics);
  }
  // Done for every placement, and for each axis alone: from column 5, row 2 to column 3, row 4
  // ends at column 5, row 4.
  to = {std::max(to.column, from.column), std::max(to.row, from.row)};
  return corners;
}

drawing::AnchorCorners StoredCorners(const drawing::ShapeAnchor& anchor,
                                     const ISheetMetrics& metrics) {
  const drawing::AnchorCorners placed{anchor.from, anchor.to};
  const auto& asRead = anchor.cornersAsRead;
  return asRead && PlaceCorners(*asRead, anchor.placement, metrics) == placed ? *asRead : placed;
}

void SetAnchorBox(drawing::ShapeAnchor& anchor, const drawing::Rect& box,
                  const ISheetMetrics& metrics) {
  anchor.from = {metrics.Columns().Locate(box.x), metrics.Rows().Locate(box.y)};
  anchor.to = {metrics.Columns().Locate(box.x + box.width),
               metrics.Rows().Locate(box.y + box.height)};
  // The file's corners describe the old box and must not be written for the new one.
  anchor.cornersAsRead.reset();
}

}  // namespace xlsb
