// Between the text body of a shape's markup and its text frame.
#pragma once

#include <pugixml.hpp>

#include "sdk/drawing_callback.h"

namespace host {

drawing::TextFrame ReadTextBody(pugi::xml_node body, drawing::DrawingReadCallback& callback);

/// Brings a body up to date. Its paragraphs are made anew, in the style of the first, only when the
/// text or the font is no longer that of `original`.
void WriteTextBody(pugi::xml_node body, const drawing::TextFrame& frame,
                   const drawing::TextFrame* original,
                   const drawing::DrawingWriteCallback& callback);

}  // namespace host
