// Between the ranges of a file and those of the host, where one side may be out of order.
#pragma once

#include <optional>

#include "sdk/range.h"

namespace xlsb {

/// A range that runs past the last row is cut there, and a reversed one shrinks to its last row or
/// column. Throws E_INVALIDARG when it is still off the grid.
CellRange XlsbRfxToHostRange(CellRange rfx);

/// Puts the ends in order and cuts them to the grid. Rows or columns with a negative end become -1.
/// None when the range starts beyond the grid, or has neither rows nor columns.
std::optional<CellRange> NormalizeRangeToRfx(CellRange range);

}  // namespace xlsb
