// The host's rules for the name of a sheet. It repairs the characters of one itself: see
// sdk/host_modules.h.
#pragma once

#include "platform/types.h"

inline constexpr size_t kLongestSheetName = 31;
