#pragma once

#include <pugixml.hpp>

#include "sdk/drawing_callback.h"

namespace host {

/// Appends what write4Sml writes to an element at which the prefixes xdr, a and r are declared.
void AppendShape(pugi::xml_node parent, drawing::AbstractShape& shape,
                 const drawing::ShapeForm& form, drawing::IKWriteDrawingHelper& helper);

}  // namespace host
