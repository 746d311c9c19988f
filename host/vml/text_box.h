#pragma once

#include <pugixml.hpp>

#include "sdk/vml_shape.h"

namespace host {

/// Takes the layout, the insets and the text out of a v:textbox element, and leaves the rest.
vml::KVmlTextbox TakeTextBox(pugi::xml_node element);

/// Adds them to an element that holds at most such a rest.
void WriteTextBox(const vml::KVmlTextbox& box, pugi::xml_node element);

}  // namespace host
