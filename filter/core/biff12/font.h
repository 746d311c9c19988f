// The body of BrtFont.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "sdk/format.h"

namespace xlsb {

/// The font of a text for which the file names none.
XlsbFont InitDefaultFont();

/// A font without a name gets that of InitDefaultFont.
XlsbFont DecodeBrtFont(FieldCursor fields);

}  // namespace xlsb
