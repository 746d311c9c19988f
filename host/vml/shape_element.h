// The way between the element of one shape and its model.
#pragma once

#include <pugixml.hpp>

#include "sdk/vml_shape.h"

namespace host {

/// None for an element that is no shape.
std::optional<vml::ShapeCatalog> CatalogOf(pugi::xml_node element);

/// Takes what the model has a field for out of a shape's element, and leaves the rest.
vml::KVmlShape TakeShape(pugi::xml_node element);

/// Adds the model's fields to an element that holds at most such a rest.
void WriteShape(const vml::KVmlShape& shape, pugi::xml_node element);

/// The customary id of the definition of a shape type.
WStr ShapeTypeId(u32 spt);

}  // namespace host
