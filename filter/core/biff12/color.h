// The BrtColor field.
#pragma once

#include <array>

#include "filter/core/biff12/field_cursor.h"
#include "sdk/format.h"

class IStyles;

namespace xlsb {

inline constexpr size_t kBrtColorSize = 8;

/// Goes into a record with `out.Write(color)`.
using BrtColor = std::array<u8, kBrtColorSize>;

/// The palette indexes that stand for the system's colours.
inline constexpr u32 kSystemForeground = 64;
inline constexpr u32 kSystemBackground = 65;

/// `automatic` is what the file's automatic colour becomes: ColorKind::Automatic or None.
XlsbColor DecodeBrtColor(FieldCursor& fields, ColorKind automatic = ColorKind::Automatic);

/// Whether an indexed colour also carries its red, green and blue. The other kinds always do.
enum class WithRgb : bool { No, Yes };

BrtColor EncodeColor(const XlsbColor& color, const IStyles& styles, WithRgb withRgb = WithRgb::No);

/// The one-number colour of a sheet view's grid lines.
u32 ColorIndexToIcv(u32 index, bool automatic = false);

}  // namespace xlsb
