// Which element a shape of a drawing is written as, and the VML form that goes with it.
#pragma once

#include "sdk/drawing_callback.h"

namespace xlsb {

/// Says as what a shape is written, and registers it for the VML part when it has a form there.
/// A control or an object whose VML part describes it is written as a frame that holds its place.
drawing::ShapeForm PrepareShapeExport(drawing::AbstractShape& shape,
                                      drawing::IKWriteDrawingHelper& helper);

/// Has the host write the shape's element, in that form.
void WriteSmlShape(IXmlWriter& writer, drawing::AbstractShape& shape,
                   drawing::IKWriteDrawingHelper& helper);

}  // namespace xlsb
