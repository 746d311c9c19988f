// The two types of cell metadata that are understood.
#pragma once

#include "platform/types.h"

namespace xlsb::metadata {

inline constexpr WStrView kDynamicArrayType = u"XLDAPR";
inline constexpr WStrView kRichValueType = u"XLRICHVALUE";

/// What the blocks of a BrtBeginEsmdb describe.
enum class Subject : u32 { Values = 0, Cells = 1 };

}  // namespace xlsb::metadata
