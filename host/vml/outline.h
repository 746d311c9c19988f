#pragma once

#include <pugixml.hpp>

#include "sdk/vml_shape.h"

namespace host {

/// Moves and scales the points of a line, a polyline or a curve, so that they fill the box that
/// `style` gives the shape and count from its corner. Other shapes have no points to move.
void FitOutlineToBox(pugi::xml_node element, const vml::KVmlShapeStyle& style);

}  // namespace host
