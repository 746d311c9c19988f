// The host's rules for the name of a sheet.
#pragma once

#include "platform/types.h"
#include "sdk/host_api.h"

inline constexpr size_t kLongestSheetName = 31;

HOST_API bool IsValidSheetName(WStrView name);

/// The name with every character replaced that may not stand where it does.
HOST_API WStr ValidateSheetName(WStrView name);
