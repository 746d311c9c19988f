/*
 * Works out where a VML shape sits and expresses that as two corners, each a cell and an offset in
 * EMU. An anchor in the client data comes first; without one, the box is computed in twips from
 * the style or the points and then located on the grid. On a chart sheet the numbers of the anchor
 * are read again as shares of the chart's size. The placement is set last but one, since the final
 * clamping of the offsets depends on it.
 */
#include "filter/vml/geometry.h"

#include <algorithm>
#include <cmath>

#include "filter/core/import_context.h"
#include "filter/drawing/anchor_box.h"
#include "filter/drawing/read_helper.h"
#include "filter/drawing/shape_rect.h"
#include "filter/vml/lengths.h"
#include "sdk/drawing.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using drawing::AnchorPoint;
using drawing::Placement;
using drawing::ShapeAnchor;

double X(const vml::Length& length) { return MUnitToTwips(length, Axis::Horizontal).value_or(0); }
double Y(const vml::Length& length) { return MUnitToTwips(length, Axis::Vertical).value_or(0); }

// A negative size becomes 0, so right and bottom never come before left and top.
KVmlShapeGeometry BoxAt(double left, double top, double width, double height) {
  return {left, top, left + std::max(0.0, width), top + std::max(0.0, height)};
}

// Needs at least one point, as the box starts from the first and grows around the others. The
// points (10pt, 20pt) and (4pt, 30pt) give left 80, top 400, right 200 and bottom 600 twips. A
// length that does not convert counts as 0.
KVmlShapeGeometry FromPoints(std::span<const vml::KVmlPoint> points) {
  const auto twipsOf = [](vml::MUnit length) {
    return MUnitToPoints(length).value_or(0) * kTwipsPerPoint;
  };
  auto box = BoxAt(twipsOf(points.front().x), twipsOf(points.front().y), 0, 0);
  for (const auto& point : points) {
    box = {std::min(box.left, twipsOf(point.x)), std::min(box.top, twipsOf(point.y)),
           std::max(box.right, twipsOf(point.x)), std::max(box.bottom, twipsOf(point.y))};
  }
  return box;
}

CellOffset Locate(const IAxisMetrics& axis, double twips) {
  // Fractions of a twip are dropped, and a place before the start of the sheet moves to the start.
  return axis.Locate(std::max<i64>(ToCoordinate(std::trunc(twips) * kEmuPerTwip), 0));
}

AnchorPoint PointAt(const ISheetMetrics& metrics, double x, double y) {
  return {Locate(metrics.Columns(), x), Locate(metrics.Rows(), y)};
}

CellOffset FromPixels(i32 index, i32 lastIndex, i64 pixels, i64 dpi) {
  constexpr i64 kUsualDpi = 96;
  // An index off the grid goes to the nearest end, while the offset is kept as it is. The division
  // yields whole twips before the step to EMU: 10 pixels at 96 dpi are 150 twips, or 95250 EMU. A
  // dpi below 1 is replaced by 96, which also rules out a division by zero.
  return {std::clamp(index, 0, lastIndex),
          pixels * kTwipsPerInch / (dpi < 1 ? kUsualDpi : dpi) * kEmuPerTwip};
}

void AnchorInCells(const vml::KVmlObjAnchor& source, ScreenDpi dpi, ShapeAnchor& target) {
  target.from = {FromPixels(source.leftCol, kLastColumn, source.leftOff, dpi.x),
                 FromPixels(source.topRow, kLastRow, source.topOff, dpi.y)};
  target.to = {FromPixels(source.rightCol, kLastColumn, source.rightOff, dpi.x),
               FromPixels(source.bottomRow, kLastRow, source.bottomOff, dpi.y)};
}

/// On a chart sheet a cell and its offset are the two halves of one number, which counts 4000ths of
/// the chart's size.
double PositionOnChart(i32 whole, i32 fraction, i64 chartEmu) {
  constexpr double kWholeChart = 65535.0 * 4000;
  constexpr double kHighHalf = 65536;
  // The upper half is signed and the lower one is not, so the halves join into one signed number.
  // A whole of 2000 with fraction 0 lands about half-way across the chart.
  const double number = static_cast<i16>(whole) * kHighHalf + static_cast<u16>(fraction);
  return number / kWholeChart * static_cast<double>(chartEmu / kEmuPerTwip);
}

void AnchorOnChart(const KXlsxDrawingHelper& helper, const vml::KVmlObjAnchor& source,
                   ShapeAnchor& target) {
  // One negative index is enough to give up the whole anchor for a box of one twip each way in the
  // first cell.
  if (std::min({source.leftCol, source.rightCol, source.topRow, source.bottomRow}) < 0) {
    target.from = {};
    target.to = {{0, kEmuPerTwip}, {0, kEmuPerTwip}};
    return;
  }
  const auto shapes = helper.Sheet().Get<ISheetDrawing>().Layer().Shapes();
  const auto chart =
      std::ranges::find_if(shapes, [](auto& shape) { return !!shape->graphic->chart; });
  // Without a chart to measure by, the anchor that AnchorInCells has already set remains.
  if (chart == shapes.end()) return;

  const auto size = AnchorBox((*chart)->anchor, helper.Metrics());
  const KVmlShapeGeometry box{PositionOnChart(source.leftCol, source.leftOff, size.width),
                              PositionOnChart(source.topRow, source.topOff, size.height),
                              PositionOnChart(source.rightCol, source.rightOff, size.width),
                              PositionOnChart(source.bottomRow, source.bottomOff, size.height)};
  box.ToClientAnchor(helper.Metrics(), target);
}

// Limits the offset at the far end of the cell only; a negative one stays.
void ClampOffsetToCellExtentSigned(CellOffset& place, const IAxisMetrics& axis) {
  place.offset = std::min(place.offset, axis.Size(place.index));
}

// Limits the offset at both ends, so in a cell of size 0 it becomes 0.
void ClampOffsetToCellExtent(CellOffset& place, const IAxisMetrics& axis) {
  place.offset = std::clamp<i64>(place.offset, 0, axis.Size(place.index));
}

/// A shape that keeps its size must not take one from an offset that lies beyond its cell.
void ClampOffsets(ShapeAnchor& anchor, const ISheetMetrics& metrics) {
  // An absolute shape has both corners limited, one that moves only its far corner. A shape that
  // moves and sizes with its cells keeps its offsets as they are.
  if (anchor.placement == Placement::Absolute) {
    for (auto* corner : {&anchor.from, &anchor.to}) {
      ClampOffsetToCellExtent(corner->column, metrics.Columns());
      ClampOffsetToCellExtent(corner->row, metrics.Rows());
    }
  } else if (anchor.placement == Placement::Move) {
    ClampOffsetToCellExtentSigned(anchor.to.column, metrics.Columns());
    ClampOffsetToCellExtentSigned(anchor.to.row, metrics.Rows());
  }
}

}  // namespace

KVmlShapeGeometry KVmlShapeGeometry::Compute(const vml::KVmlShape& shape) {
  const auto style = shape.style.value_or(vml::KVmlShapeStyle());
  const double left = X(style.marginLeft);
  const double top = Y(style.marginTop);
  // The order decides when a shape has several sources: width and height, then the right and
  // bottom margins, then the points, then the two ends. With none of these it is an empty box at
  // the left and top margins.
  if (style.width && style.height) return BoxAt(left, top, X(style.width), Y(style.height));
  if (style.marginRight && style.marginBottom) {
    // The right and bottom margins are positions of edges, not distances: left 100 and right 250
    // make a width of 150.
    return BoxAt(left, top, X(style.marginRight) - left, Y(style.marginBottom) - top);
  }
  if (!shape.points.empty()) return FromPoints(shape.points);
  if (shape.from && shape.to) return FromPoints(std::array{*shape.from, *shape.to});
  return BoxAt(left, top, 0, 0);
}

void KVmlShapeGeometry::ToClientAnchor(const ISheetMetrics& metrics, ShapeAnchor& target) const {
  target.from = PointAt(metrics, left, top);
  target.to = PointAt(metrics, right, bottom);
}

drawing::ShapeAnchor AnchorOfMember(const drawing::AbstractShape& shape,
                                    const ISheetMetrics& metrics) {
  // Works on a copy, so the member's own anchor does not change.
  auto anchor = shape.anchor;
  const auto rect = GetShapeRectTwips(shape);
  const i64 left = rect.left * kEmuPerTwip;
  const i64 top = rect.top * kEmuPerTwip;
  SetAnchorBox(anchor,
               {left, top, rect.right * kEmuPerTwip - left, rect.bottom * kEmuPerTwip - top},
               metrics);
  return anchor;
}

Placement PlacementOf(const vml::KVmlShape& shape) {
  // Sizing with the cells wins over the moving flag, and a shape without client data does both.
  if (!shape.clientData || shape.clientData->sizeWithCells) return Placement::MoveAndSize;
  return shape.clientData->moveWithCells ? Placement::Move : Placement::Absolute;
}

void ApplyVmlClientDataAnchor(const KXlsxDrawingHelper& helper, const vml::KVmlShape& shape,
                              ShapeAnchor& target) {
  const auto& metrics = helper.Metrics();
  if (shape.clientData && shape.clientData->anchor) {
    const auto& source = *shape.clientData->anchor;
    AnchorInCells(source, helper.Context().Dpi(), target);
    // Runs after AnchorInCells and replaces both corners when it can.
    if (helper.Sheet().Kind() == SheetKind::Chart) AnchorOnChart(helper, source, target);
  } else if (shape.style) {
    KVmlShapeGeometry::Compute(shape).ToClientAnchor(metrics, target);
  } else {
    return;
  }
  // Must be set before ClampOffsets, which chooses its limits by the placement.
  target.placement = PlacementOf(shape);
  ClampOffsets(target, metrics);
}

}  // namespace xlsb
