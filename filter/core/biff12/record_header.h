// A record begins with its type and the size of its body, each in groups of 7 bits, low group
// first.
#pragma once

#include "platform/bits.h"

namespace xlsb::record_header {

inline constexpr BitField kGroup{0, 7};
inline constexpr Flag kMoreGroups{7};

inline constexpr unsigned kMaxTypeBytes = 2;
inline constexpr unsigned kMaxSizeBytes = 4;
inline constexpr size_t kMinSize = 2;
inline constexpr size_t kMaxSize = kMaxTypeBytes + kMaxSizeBytes;
inline constexpr size_t kMaxBodySize = (size_t{1} << (kGroup.width * kMaxSizeBytes)) - 1;

}  // namespace xlsb::record_header
