#pragma once

#include "sdk/shape.h"
#include "sdk/vml_shape.h"

namespace xlsb {

/// Gives the shape the text of its VML form, with its fonts and layout. An empty text makes a
/// frame only for a text box, a comment or a control.
void ImportVmlTextBox(const vml::KVmlShape& source, drawing::AbstractShape& shape);

}  // namespace xlsb
