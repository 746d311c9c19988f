#include "filter/drawing/shape_writing.h"

#include "sdk/drawing_helpers.h"

namespace xlsb {

using drawing::GraphicKind;
using drawing::ShapeKind;

namespace {

/// A twin that a drawing holds as a shape or a group stays one; any other is a frame. A shape
/// whose VML form is not saved is a twin no longer.
drawing::ShapeForm FormOf(const drawing::AbstractShape& shape, bool isTwin) {
  const bool keepsElement = shape.HasDrawingMarkup() &&
                            (shape.kind == ShapeKind::Shape || shape.kind == ShapeKind::Group);
  if (isTwin) {
    return {keepsElement ? shape.kind : ShapeKind::GraphicFrame, GraphicKind::LegacyTwin};
  }
  if (keepsElement && shape.graphic->kind == GraphicKind::LegacyTwin) return {shape.kind};
  return {shape.kind, shape.graphic->kind};
}

}  // namespace

drawing::ShapeForm PrepareShapeExport(drawing::AbstractShape& shape,
                                      drawing::IKWriteDrawingHelper& helper) {
  const auto form = FormOf(shape, helper.IsLegacyExportShape(shape, true));
  if (helper.IsLegacyExportShape(shape, false)) helper.RegisterLegacyShape(shape);
  return form;
}

void WriteSmlShape(IXmlWriter& writer, drawing::AbstractShape& shape,
                   drawing::IKWriteDrawingHelper& helper) {
  drawing::write4Sml(writer, shape, PrepareShapeExport(shape, helper), helper);
}

}  // namespace xlsb
