#pragma once

#include <optional>

#include "filter/core/biff12/field_cursor.h"
#include "sdk/format.h"

namespace xlsb {

class KImportedStyles;

/// Decodes a differential format from the body of BrtDXF; none when it is cut short. A number
/// format that has an id and no text is looked up in `styles`.
std::optional<Dxf> DecodeXfProps(FieldCursor fields, const KImportedStyles& styles);

/// The same for the format of a change in a revision log. A property that is cut short, or smaller
/// than its own header, ends the format; those before it hold.
Dxf ParseRevisionDxf(FieldCursor fields);

}  // namespace xlsb
