// Names and values that the reader and the writer of drawings share.
#pragma once

#include "platform/mapping.h"
#include "sdk/shape_anchor.h"

namespace xlsb {

/// What the number of a VML shape follows in its id.
inline constexpr WStrView kVmlIdPrefix = u"_x0000_s";

/// The values of a two-cell anchor's editAs attribute.
inline constexpr auto kEditAs = MakeMapping<WStrView, drawing::Placement>({
    {u"twoCell", drawing::Placement::MoveAndSize},
    {u"oneCell", drawing::Placement::Move},
    {u"absolute", drawing::Placement::Absolute},
});

/// The number that a text begins with, truncated toward zero and held within the limits; it counts
/// as 0 when there is none.
i64 LeadingNumber(WStrView text, i64 lowest, i64 highest);

}  // namespace xlsb
