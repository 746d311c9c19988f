// The life of a shape that is read from a drawing: made, filled by the host, completed, and
// dropped when the book cannot keep what it shows.
#pragma once

#include "sdk/drawing_helpers.h"
#include "sdk/xml.h"

namespace drawing {
class ShapeTree;
}

namespace xlsb {

/// Makes the shape of an sp, cxnSp, grpSp, graphicFrame, pic or contentPart element through the
/// helper's callback, at the top of `layer` or in the group `parent`, and has the host fill it.
/// Null when the helper has it dropped; it is then gone from the layer.
drawing::AbstractShape* ReadShape(XmlElement element, drawing::ShapeTree& layer,
                                  drawing::AbstractShape* parent, drawing::IKDrawingHelper& helper);

}  // namespace xlsb
