// From the anchor element of a drawing part to the anchor of a shape.
#pragma once

#include "sdk/shape_anchor.h"
#include "sdk/xml.h"

namespace xlsb {

/// The place and the client data of an anchor element.
drawing::ShapeAnchor ComputeFrameRect(XmlElement element, drawing::AnchorType type,
                                      const ISheetMetrics& metrics);

}  // namespace xlsb
