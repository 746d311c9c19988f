// The markup of what was never in a VML part.
#pragma once

#include <pugixml.hpp>

#include "platform/types.h"

namespace drawing {
class AbstractShape;
}

namespace host {

struct ShapeTemplate {
  u32 spt = 0;

  /// Lasts as long as the process.
  pugi::xml_node element;

  /// As ConvertColor takes it.
  u32 fillColor = 0;
};

ShapeTemplate TemplateFor(const drawing::AbstractShape& shape);

/// The definition of a text box, a control or a picture frame; null for any other type.
pugi::xml_node StandardShapeType(u32 spt);

}  // namespace host
