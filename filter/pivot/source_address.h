// The texts by which the host is told the source of a pivot cache.
#pragma once

#include "sdk/range.h"

namespace xlsb {

/// "A1:B2", with both corners also for one cell; empty for a range that is not valid.
WStr BuildCellRangeText(const CellRange& range);

/// The address of a name or a range text. The book and the sheet may be empty.
WStr BuildCacheSourceAddress(WStrView bookPath, WStrView sheetName, WStrView target);

}  // namespace xlsb
