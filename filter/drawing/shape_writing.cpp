#include "filter/drawing/shape_writing.h"

#include "sdk/drawing_helpers.h"

namespace xlsb {

using drawing::GraphicKind;
using drawing::ShapeKind;

drawing::ShapeForm PrepareShapeExport(drawing::AbstractShape& shape,
                                      drawing::IKWriteDrawingHelper& helper) {
  const auto form = helper.IsLegacyExportShape(shape, true)
                        ? drawing::ShapeForm{ShapeKind::GraphicFrame, GraphicKind::LegacyTwin}
                        : drawing::ShapeForm{shape.kind, shape.graphic.kind};
  if (helper.IsLegacyExportShape(shape, false)) helper.RegisterLegacyShape(shape);
  return form;
}

void WriteSmlShape(IXmlWriter& writer, drawing::AbstractShape& shape,
                   drawing::IKWriteDrawingHelper& helper) {
  drawing::write4Sml(writer, shape, PrepareShapeExport(shape, helper), helper);
}

}  // namespace xlsb
