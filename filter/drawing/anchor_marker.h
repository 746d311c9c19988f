// From the anchor element of a drawing part to the anchor of a shape.
#pragma once

#include "sdk/shape.h"
#include "sdk/xml.h"

namespace xlsb {

/// Gives a top-level shape the place and the client data of its anchor element.
void PlaceShape(drawing::AbstractShape& shape, XmlElement anchor, drawing::AnchorType type,
                const ISheetMetrics& metrics);

}  // namespace xlsb
