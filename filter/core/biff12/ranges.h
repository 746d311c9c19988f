// Between the ranges of a file and those of the host, where one side may be out of order.
#pragma once

#include <optional>

#include "filter/core/biff12/field_cursor.h"

namespace xlsb {

/// Ignored errors and validations with more ranges than this need their future records.
inline constexpr size_t kMostStandardRanges = 8191;

/// A range that runs past the last row is cut there, and a reversed one shrinks to its last row or
/// column. None when it is still off the grid.
std::optional<CellRange> XlsbRfxToHostRange(CellRange rfx);

/// A count and that many RfX, each taken in that way. None when any is off the grid.
std::optional<RangeList> ReadHostRanges(FieldCursor& fields);

/// Puts the ends in order and cuts them to the grid. Rows or columns with a negative end become -1.
/// None when the range starts beyond the grid, or has neither rows nor columns.
std::optional<CellRange> NormalizeRangeToRfx(CellRange range);

/// What is left of the ranges after that, in their order.
RangeList NormalizeRanges(std::span<const CellRange> ranges);

}  // namespace xlsb
