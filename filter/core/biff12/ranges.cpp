/*
 * Converts ranges between file and host in both directions. Reading is strict, as one bad range
 * fails the whole list, while writing drops such a range and keeps the others.
 */
#include "filter/core/biff12/ranges.h"

#include <algorithm>

namespace xlsb {
namespace {

constexpr i32 kNoLine = -1;

// Rows 9 to 4 become 4 to 9, and -1 to 5 becomes -1 to -1.
std::pair<i32, i32> NormalizeSpan(i32 first, i32 last, i32 lastOfGrid) {
  if (first < 0 || last < 0) return {kNoLine, kNoLine};
  return {std::min(first, last), std::min(std::max(first, last), lastOfGrid)};
}

}  // namespace

std::optional<CellRange> XlsbRfxToHostRange(CellRange rfx) {
  // The last row is cut first, since the first row is then held to it: rows 9 to 4 become 4 to 4.
  rfx.lastRow = std::min(rfx.lastRow, kLastRow);
  rfx.firstRow = std::min(rfx.firstRow, rfx.lastRow);
  rfx.firstColumn = std::min(rfx.firstColumn, rfx.lastColumn);
  if (!rfx.IsValid()) return std::nullopt;
  return rfx;
}

std::optional<RangeList> ReadHostRanges(FieldCursor& fields) {
  RangeList ranges;
  auto count = fields.Count(FieldCursor::kRfxSize);
  ranges.reserve(count);
  for (; count > 0; --count) {
    const auto range = XlsbRfxToHostRange(fields.Rfx());
    if (!range) return std::nullopt;
    ranges.push_back(*range);
  }
  return ranges;
}

std::optional<CellRange> NormalizeRangeToRfx(CellRange range) {
  // Must come before the spans are cut, or a range wholly past the grid would end before it
  // starts.
  if (range.firstRow > kLastRow || range.firstColumn > kLastColumn) return std::nullopt;
  const auto [top, bottom] = NormalizeSpan(range.firstRow, range.lastRow, kLastRow);
  const auto [left, right] = NormalizeSpan(range.firstColumn, range.lastColumn, kLastColumn);
  // One missing pair is kept, as in a range that has rows but -1 for both columns.
  if (top == kNoLine && left == kNoLine) return std::nullopt;
  return CellRange{top, bottom, left, right};
}

RangeList NormalizeRanges(std::span<const CellRange> ranges) {
  RangeList normalized;
  for (const auto& range : ranges) {
    if (const auto rfx = NormalizeRangeToRfx(range)) normalized.push_back(*rfx);
  }
  return normalized;
}

}  // namespace xlsb
