// What the host's number-format engine knows of its locale. Number formats are handed about as
// text, always in the syntax of ECMA-376.
#pragma once

#include "platform/types.h"
#include "sdk/host_api.h"

inline constexpr u32 kBuiltinNumberFormatCount = 82;

/// The text of a built-in number format. No two ids share one; it is empty for any other id.
HOST_API WStrView _XNFGetExcelStr(u32 id);

/// 0 in a locale whose short date is year/month/day.
HOST_API int _XNFGetDateSeparatorSign();

HOST_API char16_t _XNFGetDecimalPoint();
HOST_API char16_t _XNFGetGroupSeparator();
