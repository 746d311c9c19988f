#include "filter/vml/sheet_client.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "filter/drawing/anchor_box.h"
#include "filter/drawing/shape_rect.h"
#include "filter/drawing/write_helper.h"
#include "filter/vml/form_control_export.h"
#include "filter/vml/form_control_import.h"
#include "filter/vml/geometry.h"
#include "filter/vml/lengths.h"
#include "filter/vml/linked_text.h"
#include "filter/vml/object_export.h"
#include "filter/vml/script.h"
#include "filter/vml/text_box_export.h"
#include "platform/text.h"
#include "sdk/hyperlinks.h"
#include "sdk/styles.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;
using drawing::Placement;
using vml::KVmlShape;

/// The nearest pixel, as in the files of other producers: a twin's corner often lies one EMU short.
i32 ToPixels(CellOffset place, Axis axis) {
  using Limits = std::numeric_limits<i32>;
  const double inches = static_cast<double>(place.offset) / (kTwipsPerInch * kEmuPerTwip);
  const double pixels = std::round(inches * static_cast<double>(LogicalDpi(axis)));
  return static_cast<i32>(std::clamp<double>(pixels, Limits::min(), Limits::max()));
}

/// Moves a place to the pixel that `ToPixels` gives it, where the next open finds it.
void PutOnPixel(CellOffset& place, Axis axis) {
  place.offset = i64{ToPixels(place, axis)} * kTwipsPerInch / LogicalDpi(axis) * kEmuPerTwip;
}

/// The style of a shape must give the box that its client anchor gives.
drawing::ShapeAnchor OnPixels(drawing::ShapeAnchor anchor) {
  for (auto* point : {&anchor.from, &anchor.to}) {
    PutOnPixel(point->column, Axis::Horizontal);
    PutOnPixel(point->row, Axis::Vertical);
  }
  return anchor;
}

vml::KVmlObjAnchor ToClientAnchor(const drawing::ShapeAnchor& anchor) {
  return {anchor.from.column.index, ToPixels(anchor.from.column, Axis::Horizontal),
          anchor.from.row.index,    ToPixels(anchor.from.row, Axis::Vertical),
          anchor.to.column.index,   ToPixels(anchor.to.column, Axis::Horizontal),
          anchor.to.row.index,      ToPixels(anchor.to.row, Axis::Vertical)};
}

/// To the right of the cell and from the row above it, as far as the grid allows.
drawing::ShapeAnchor DefaultCommentAnchor(CellAddress cell) {
  constexpr i32 kColumns = 2;
  constexpr i32 kRows = 4;
  constexpr i64 kLeftOffset = 15 * kEmuPerPixel;
  constexpr i64 kTopOffset = 10 * kEmuPerPixel;
  const i32 column = std::min(cell.column + 1, kLastColumn - kColumns);
  const i32 row = std::clamp(cell.row - 1, 0, kLastRow - kRows);
  return {.from = {{column, kLeftOffset}, {row, kTopOffset}},
          .to = {{column + kColumns, kLeftOffset}, {row + kRows, kTopOffset}},
          .placement = Placement::Absolute};
}

/// A group's member has no corners of its own, and a comment that was given no box gets the usual.
drawing::ShapeAnchor AnchorOnSheet(const AbstractShape& shape, const ISheetMetrics& metrics) {
  if (shape.comment && shape.anchor.from == shape.anchor.to) {
    return DefaultCommentAnchor(shape.comment->cell);
  }
  return shape.IsChild() ? AnchorOfMember(shape, metrics) : shape.anchor;
}

/// A group that was read without client data is placed by its style alone, and so is a plain
/// member of a group.
bool KeepsNoClientData(const AbstractShape& shape, const KVmlShape& target) {
  const bool plainMember = shape.IsChild() && !shape.formControl && !shape.object;
  return (shape.IsGroup() || plainMember) && target.retained && !target.clientData;
}

/// The word that a plain shape was read with, such as "Rect" or "Group", unless it names what the
/// shape is no longer.
WStr PlainObjectType(WStrView read) {
  using namespace vml::object_type;
  const bool names = read.empty() || GetControlKindByObjType(read) || EqualsNoCase(read, kNote) ||
                     read == kPicture;
  return WStr(names ? kShape : read);
}

}  // namespace

void DrawingClientInterpret::FillClientAnchor(const AbstractShape& shape, KVmlShape& target) {
  const auto anchor = AnchorOnSheet(shape, helper_.Metrics());
  const bool keepsNoData = KeepsNoClientData(shape, target);
  auto& data = target.MakeClientData();
  const auto read = std::exchange(data.anchor, ToClientAnchor(anchor));
  data.moveWithCells = anchor.placement != Placement::Absolute;
  data.sizeWithCells = anchor.placement == Placement::MoveAndSize;
  data.print = anchor.printsWithSheet;
  data.lock = anchor.locksWithSheet;
  data.disabled = anchor.disabled;
  if (shape.script) data.script = ToVmlScript(*shape.script);
  // A shape that has not moved keeps its place as its form stated it, also between whole pixels.
  // A member of a group is where its group puts it.
  const auto& corners = shape.IsChild() ? anchor : shape.anchor;
  const bool unmoved = shape.vmlCorners == std::pair{corners.from, corners.to};
  if (unmoved && target.style) {
    if (read) data.anchor = read;
  } else if (!target.style || read != data.anchor) {
    target.style = StyleOfBox(AnchorBox(OnPixels(anchor), helper_.Metrics()));
  }
  if (keepsNoData) target.clientData.reset();
}

void DrawingClientInterpret::FillObjectType(const AbstractShape& shape, KVmlShape& target) {
  if (KeepsNoClientData(shape, target)) return;
  auto& data = target.MakeClientData();
  const bool isPicture = target.IsPictureFrame();
  const auto read = data.objType;
  data.objType = isPicture ? vml::object_type::kPicture : PlainObjectType(read);
  (isPicture ? data.fmlaPict : data.fmlaTxbx) =
      LinkedFormulaText(helper_, shape.cameraRange.value_or(shape.textLink));
  data.fmlaMacro = MacroText(helper_, shape.macro);
  FillTextBox(helper_.Sheet().Book().Get<IStyles>(), shape, target);

  // A word that was read keeps its spelling while it names what the shape still is.
  if (shape.comment) {
    data.objType = EqualsNoCase(read, vml::object_type::kNote) ? read : vml::object_type::kNote;
    data.cell = shape.comment->cell;
    data.visible = !shape.hidden;
  } else if (shape.formControl) {
    if (auto record = FillControlData(helper_, *shape.formControl, data)) {
      objects_.SetFormControl(std::move(*record));
    }
    if (GetControlKindByObjType(read) == shape.formControl->kind) data.objType = read;
  } else if (shape.object && shape.object->type == OleObjectType::Control) {
    FillActiveXControl(shape, target);
  } else if (shape.object) {
    FillOleObject(shape, target);
  }
}

void DrawingClientInterpret::FillActiveXControl(const AbstractShape& shape, KVmlShape& target) {
  auto& data = target.MakeClientData();
  data.objType = vml::object_type::kPicture;
  data.control.fmlaLink = LinkedFormulaText(helper_, shape.object->linkedCell);
  data.control.fmlaRange = LinkedFormulaText(helper_, shape.object->listFillRange);

  auto record = PersistActiveXControl(*shape.object);
  record.shapeId = *target.indexId;
  record.name = shape.name;
  record.picture = shape.media;
  objects_.AddActiveX(std::move(record));
}

void DrawingClientInterpret::FillOleObject(const AbstractShape& shape, KVmlShape& target) {
  target.MakeClientData().objType = vml::object_type::kPicture;

  auto record = PersistOleObject(*shape.object);
  record.shapeId = *target.indexId;
  record.picture = shape.media;
  objects_.AddOleObject(std::move(record));
}

void DrawingClientInterpret::FillHyperlink(const AbstractShape& shape, KVmlShape& target) {
  const auto* link = helper_.Sheet().Get<IHyperlinks>().FindShapeLink(shape);
  if (!link) return;
  target.href = link->location.empty() ? link->address : link->address + u'#' + link->location;
  target.title = link->Tooltip();
}

}  // namespace xlsb
