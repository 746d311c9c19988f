// The body of BrtFill, and the fields that it shares with a differential format.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/field_writer.h"
#include "sdk/format.h"

class IStyles;

namespace xlsb {

XlsbFill DecodeBrtFill(FieldCursor fields);
void EncodeBrtFill(FieldWriter& out, const XlsbFill& fill, const IStyles& styles);

/// The angle and the edges that follow a gradient's type, each as read, whether or not the kind of
/// gradient uses it.
Gradient DecodeGradientGeometry(FieldCursor& fields);

/// The type, the angle and the edges.
void EncodeGradientGeometry(FieldWriter& out, const XlsbFill& fill);

double DecodeStopPosition(FieldCursor& fields);

}  // namespace xlsb
