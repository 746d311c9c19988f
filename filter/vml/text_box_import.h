#pragma once

#include "sdk/shape.h"
#include "sdk/vml_shape.h"

namespace xlsb {

/// Gives the shape the text of its VML form, with its fonts and layout. An empty text makes a
/// frame only for a text box, a comment or a control.
void ImportVmlTextBox(const vml::KVmlShape& source, drawing::AbstractShape& shape);

/// The text of a box and its fonts, as the host's frame holds them.
drawing::TextFrame BuildRichText(const vml::KVmlTextbox& box);

drawing::TextOrientation OrientationOf(const vml::KVmlTextBoxStyle& style);
drawing::TextFit FitOf(const vml::KVmlTextBoxStyle& style);

/// The margins that the box's inset states, in EMU; the usual ones where it states none.
drawing::TextInsets StatedInsets(const vml::KVmlTextbox& box);

}  // namespace xlsb
