// The BrtColor field.
#pragma once

#include <array>

#include "filter/core/biff12/field_cursor.h"
#include "sdk/format.h"

class IStyles;

namespace xlsb {

inline constexpr size_t kBrtColorSize = 8;

/// Goes into a record with `out.Write(color)`.
using EncodedColor = std::array<u8, kBrtColorSize>;

/// The bytes red, green, blue and alpha. A file's alpha means nothing: what is read is opaque.
u32 DecodeChannels(FieldCursor& fields);

/// The same bytes, alpha as read.
u32 DecodeChannelsAsRead(FieldCursor& fields);
std::array<u8, 4> ArgbToChannels(u32 color);

/// What an index past the palette becomes: the choice of colour that the system's colours stand
/// for, or the index itself, as the styles part keeps it so that a save names the same colour.
enum class SystemColors : bool { AsChoice, Kept };

/// `automatic` is what the file's automatic colour becomes: ColorKind::Automatic or None.
XlsbColor DecodeBrtColor(FieldCursor& fields, ColorKind automatic = ColorKind::Automatic,
                         SystemColors system = SystemColors::AsChoice);

/// Whether an indexed colour also carries its red, green and blue. The other kinds always do.
enum class WithRgb : bool { No, Yes };

EncodedColor EncodeColor(const XlsbColor& color, const IStyles& styles,
                         WithRgb withRgb = WithRgb::No);

/// The one-number colour of a sheet view's grid lines.
u32 ColorIndexToIcv(u32 index, bool automatic = false);

}  // namespace xlsb
