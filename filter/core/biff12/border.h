// The body of BrtBorder.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/field_writer.h"
#include "sdk/format.h"

class IStyles;

namespace xlsb {

Borders DecodeBrtBorder(FieldCursor fields);

/// The record has one line for both diagonals: the falling one, when there is one.
void EncodeBrtBorder(FieldWriter& out, const Borders& borders, const IStyles& styles);

}  // namespace xlsb
