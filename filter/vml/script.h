// A shape's script. VML counts its languages from 1, and has 0 for what is not stated.
#pragma once

#include "sdk/shape.h"
#include "sdk/vml_client_data.h"

namespace xlsb {

/// None when the client data tells of no script.
std::optional<drawing::ShapeScript> ReadShapeScript(const vml::KVmlScript& source);

vml::KVmlScript ToVmlScript(const drawing::ShapeScript& script);

}  // namespace xlsb
