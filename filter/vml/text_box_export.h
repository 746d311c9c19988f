#pragma once

#include "sdk/shape.h"
#include "sdk/vml_shape.h"

class IStyles;

namespace xlsb {

/// Gives a VML shape the layout of the shape's text and, unless it is a comment, the text itself.
void FillTextBox(const IStyles& styles, const drawing::AbstractShape& shape,
                 vml::KVmlShape& target);

}  // namespace xlsb
