#include "filter/drawing/sheet_drawing_writer.h"

#include <algorithm>
#include <utility>

#include "filter/core/biff12/record_writer.h"
#include "filter/drawing/charts.h"
#include "filter/drawing/drawing_write_callback.h"
#include "filter/drawing/drawing_writer.h"
#include "filter/drawing/legacy_shapes.h"
#include "filter/drawing/write_helper.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;
using drawing::ShapeList;

/// When all the shapes are such that the VML part alone describes them, queues them for it.
bool CollectLegacyOnlyShapes(ShapeList shapes, KXlsbWriteDrawingHelper& helper) {
  const auto isLegacyOnly = [&](const auto& shape) {
    return helper.IsLegacyShape(*shape) && !shape->IsCamera() &&
           (!shape->HasDrawingMarkup() || shape->script);
  };
  if (!std::ranges::all_of(shapes, isLegacyOnly)) return false;
  for (const auto& shape : shapes) helper.RegisterLegacyShape(*shape);
  return true;
}

/// A drawing without anchors reads back as none, so the next save would drop its part: a shape
/// whose control or object is left out leaves nothing for it to hold.
bool HasAnchors(ShapeList shapes, const KYqDrawingWriteCallback& callback) {
  return std::ranges::any_of(shapes, [&](const auto& shape) {
    return callback.isShapeNeedExport(*shape) && !HasNoTwin(*shape);
  });
}

void ExportWebExtensions(ShapeList shapes, KXlsbWriteDrawingHelper& helper) {
  drawing::ForEachShape(shapes, [&](const AbstractShape& shape) {
    const auto& extension = shape.graphic->webExtension;
    if (!extension || helper.GetSavedPart(*extension)) return;
    auto& part = helper.TopPart().AddUnrelatedPart(PartTypeOf(PartKind::WebExtension));
    helper.SetSavedPart(*extension, part);
    const drawing::PartScope scope(helper, part);
    extension->Persist(helper);
  });
}

void ExportCharts(ShapeList shapes, KXlsbWriteDrawingHelper& helper) {
  drawing::ForEachShape(shapes, [&](const AbstractShape& shape) {
    const auto& chart = shape.graphic->chart;
    if (!chart || helper.GetChartPart(*chart)) return;
    helper.Env().ThrowIfCancelled();
    // The shapes on a chart are written with it, and relate parts of their own.
    ExportCharts(chart->UserShapes().Shapes(), helper);
    ExportWebExtensions(chart->UserShapes().Shapes(), helper);
    ExportChart(*chart, helper);
  });
}

}  // namespace

void ExportDrawingPart(const SheetTarget& target) {
  auto& helper = target.env.DrawingHelper();
  // A sheet's layers of shapes are reached only through a sheet that may change.
  auto& sheet = target.env.Book().Sheet(target.sheet.Index());
  helper.SetSheet(sheet);
  // A sheet without shapes is given no drawing of its own by the save.
  if (std::as_const(sheet).Get<ISheetDrawing>().Layer().Shapes().empty()) return;
  const auto shapes = sheet.Get<ISheetDrawing>().Layer().Shapes();
  if (CollectLegacyOnlyShapes(shapes, helper)) return;

  KYqDrawingWriteCallback callback(helper);
  const auto installed = helper.UseDrawingCallback(callback);
  if (!HasAnchors(shapes, callback)) {
    for (const auto& shape : shapes) {
      if (callback.isShapeNeedExport(*shape)) helper.RegisterLegacyShape(*shape);
    }
    return;
  }
  const drawing::PartScope scope(helper, target.part.AddDrawingPart());
  ExportCharts(shapes, helper);
  ExportWebExtensions(shapes, helper);
  WriteDrawingPart(helper);
  PersistQueuedParts(helper);
}

void WriteDrawingRecord(const SheetTarget& target) {
  if (const auto* part = target.part.FindPart(PartKind::Drawing)) {
    target.out.BeginRecord(BrtDrawing)
        .WriteXLNullableWideString(target.part.IdOf(*part))
        .EndRecord();
  }
}

void WriteBackgroundPicture(const SheetTarget& target) {
  const auto* picture = target.sheet.Get<IBackgroundPicture>().Picture();
  if (!picture) return;
  auto& helper = target.env.DrawingHelper();
  const drawing::PartScope scope(helper, target.part);
  const auto ids = helper.AddPictureRelationships(*picture);
  const auto& id = ids.embedId.empty() ? ids.linkId : ids.embedId;
  if (!id.empty()) target.out.BeginRecord(BrtBkHim).WriteXLWideString(id).EndRecord();
}

}  // namespace xlsb
