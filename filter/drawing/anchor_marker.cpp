/*
 * Reads an anchor element into a ShapeAnchor, with one reader for each anchor type. Whatever the
 * file gives, both corners are set in the end: a two-cell anchor has its markers corrected by
 * PlaceCorners, while the other two types turn a position and a size into cells through
 * SetAnchorBox. The result depends on the row and column sizes in the metrics, so these have to be
 * in place before anchors are read.
 */
#include "filter/drawing/anchor_marker.h"

#include <algorithm>

#include "filter/drawing/anchor_box.h"
#include "filter/drawing/drawing_values.h"
#include "sdk/range.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

using drawing::AnchorPoint;
using drawing::AnchorType;
using drawing::Placement;
using drawing::ShapeAnchor;

XmlElement Child(XmlElement parent, std::string_view local) {
  return parent.Child({xmlns::kSpreadsheetDrawing, local});
}

i64 ToCoordinate(WStrView text) { return LeadingNumber(text, -kMaxCoordinate, kMaxCoordinate); }

i64 CoordinateOf(XmlElement element, const char* name) {
  return ToCoordinate(element.Attr(name).value_or(WStr()));
}

AnchorPoint ReadMarker(XmlElement marker) {
  const auto read = [marker](const char* index, const char* offset, i32 lastIndex) {
    // The index is limited to the sheet, but the offset may be negative or longer than its cell.
    // Correcting it is left to PlaceCorners, which needs the placement for that.
    return CellOffset{static_cast<i32>(LeadingNumber(Child(marker, index).Text(), 0, lastIndex)),
                      ToCoordinate(Child(marker, offset).Text())};
  };
  return {read("col", "colOff", kLastColumn), read("row", "rowOff", kLastRow)};
}

/// The position is that of the anchor's pos element, which only an absolute anchor has.
drawing::Rect ReadBox(XmlElement anchor) {
  const auto position = Child(anchor, "pos");
  const auto extent = Child(anchor, "ext");
  // A negative size counts as 0. For a one-cell anchor only the size is of use, as its position
  // comes from the marker.
  return {CoordinateOf(position, "x"), CoordinateOf(position, "y"),
          std::max<i64>(CoordinateOf(extent, "cx"), 0),
          std::max<i64>(CoordinateOf(extent, "cy"), 0)};
}

std::optional<Placement> ParseEditAs(XmlElement anchor) {
  const auto element = Child(anchor, "editAs");
  // A child element wins over the attribute, even when its text is no known word. The result is
  // then empty and the caller chooses the default.
  const auto text = element ? element.Text() : anchor.Attr("editAs").value_or(WStr());
  return kEditAs.Forward(text);
}

bool FlagOf(XmlElement clientData, const char* name) {
  constexpr WStrView kTrueWords[] = {u"true", u"True", u"on", u"1", u"t"};
  const auto text = clientData.Attr(name);
  // A missing attribute means true. The comparison is exact, so any word that is not in the list,
  // such as "0", means false.
  return !text || std::ranges::count(kTrueWords, *text) != 0;
}

void ReadTwoCellAnchor(XmlElement element, ShapeAnchor& anchor, const ISheetMetrics& metrics) {
  const auto placement = ParseEditAs(element);
  anchor.placement = placement.value_or(Placement::MoveAndSize);
  // A missing editAs and a stated default lead to the same placement, and this flag tells them
  // apart. It stays false for the other placements.
  anchor.statesPlacement = placement == Placement::MoveAndSize;
  const auto fromMarker = Child(element, "from");
  const auto toMarker = Child(element, "to");
  const drawing::AnchorCorners asRead{ReadMarker(fromMarker), ReadMarker(toMarker)};
  // When this changes the corners, those of the file are kept beside the result, so that
  // StoredCorners can return them as long as the shape has not moved.
  const auto placed = PlaceCorners(asRead, anchor.placement, metrics);
  anchor.from = placed.from;
  anchor.to = placed.to;
  // A missing corner is not the file's own.
  if (placed != asRead && fromMarker && toMarker) anchor.cornersAsRead = asRead;
}

void ReadOneCellAnchor(XmlElement element, ShapeAnchor& anchor, const ISheetMetrics& metrics) {
  const auto from = ReadMarker(Child(element, "from"));
  // Only the start of this box is used. Its far corner comes from an anchor with no second cell
  // and means nothing.
  const auto corner = AnchorBox({.from = from}, metrics);
  const auto size = ReadBox(element);
  SetAnchorBox(anchor, {corner.x, corner.y, size.width, size.height}, metrics);
  // SetAnchorBox looked the cell up by its place and may have found another one, for instance a
  // hidden neighbour that starts at the same point. The file's own cell is put back.
  anchor.from = from;
  // Hidden cells start at one place, and the first of them may have been found for it.
  anchor.to.column.index = std::max(anchor.to.column.index, from.column.index);
  anchor.to.row.index = std::max(anchor.to.row.index, from.row.index);
  anchor.placement = Placement::Move;
}

void ReadAbsoluteAnchor(XmlElement element, ShapeAnchor& anchor, const ISheetMetrics& metrics) {
  SetAnchorBox(anchor, ReadBox(element), metrics);
  anchor.placement = Placement::Absolute;
}

}  // namespace

ShapeAnchor ComputeFrameRect(XmlElement element, AnchorType type, const ISheetMetrics& metrics) {
  const auto clientData = Child(element, "clientData");
  ShapeAnchor anchor{.type = type,
                     .locksWithSheet = FlagOf(clientData, "fLocksWithSheet"),
                     .printsWithSheet = FlagOf(clientData, "fPrintsWithSheet"),
                     .locksWithSheetAsSpelt = BoolSpellingOf(clientData.Attr("fLocksWithSheet")),
                     .printsWithSheetAsSpelt = BoolSpellingOf(clientData.Attr("fPrintsWithSheet"))};
  // The type stays as given, although every anchor now has two corners: AnchorBox needs it to know
  // whether the far corner may lie beyond the end of its cell.
  switch (type) {
    case AnchorType::TwoCell: ReadTwoCellAnchor(element, anchor, metrics); break;
    case AnchorType::OneCell: ReadOneCellAnchor(element, anchor, metrics); break;
    case AnchorType::Absolute: ReadAbsoluteAnchor(element, anchor, metrics); break;
  }
  return anchor;
}

}  // namespace xlsb
