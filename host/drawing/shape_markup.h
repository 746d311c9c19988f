#pragma once

#include <pugixml.hpp>

namespace host {

/// What a drawing part said of a shape. The nodes lie in the markup store of the shape's layer.
struct ShapeMarkup {
  pugi::xml_node element;
};

}  // namespace host
