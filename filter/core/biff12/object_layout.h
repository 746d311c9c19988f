// BrtOleObject.
#pragma once

#include "platform/bits.h"

namespace xlsb::ole_object {

/// The fields before the ProgID.
inline constexpr size_t kFixedSize = 14;

/// When a link is updated. An embedded object has None.
enum class UpdateMode : u32 { None = 0, Always = 1, OnCall = 3 };

inline constexpr Flag kLinked{0};
inline constexpr Flag kAutoLoad{1};

/// The bits that the model holds; a save keeps the others as they were read.
inline constexpr u32 kOwned = kLinked.Mask() | kAutoLoad.Mask();

/// The name of a link's item begins with this, unless it is the whole source.
inline constexpr char16_t kItemMark = u'!';
inline constexpr WStrView kWholeSource = u"'";

}  // namespace xlsb::ole_object
