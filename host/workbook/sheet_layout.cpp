#include "host/workbook/sheet_layout.h"

#include <algorithm>

#include "sdk/sheet_metrics.h"
#include "sdk/styles.h"
#include "sdk/workbook.h"

namespace host {
namespace {

constexpr u64 kWidthUnitsPerDigit = 256;
constexpr u64 kMaxColumnWidth = 255 * kWidthUnitsPerDigit;
constexpr u32 kDefaultColumnDigits = 8;

/// Two on either side of the text, and the grid line.
constexpr u64 kMarginPixels = 5;
constexpr u64 kDefaultWidthStepPixels = 8;

constexpr u64 DivideRounding(u64 value, u64 divisor) { return (value + divisor / 2) / divisor; }
constexpr u64 RoundUp(u64 value, u64 step) { return (value + step - 1) / step * step; }

}  // namespace

LineInfo SheetLayout::Row(i32 row) const {
  if (const auto* info = rows_.Find(row)) return *info;
  return {.size = defaultRow_.height,
          .hidden = defaultRow_.hidden,
          .customSize = defaultRow_.customHeight};
}

LineInfo SheetLayout::Column(i32 column) const {
  const auto* info = columns_.Find(column);
  return info ? *info : LineInfo{.size = DefaultColumnWidth()};
}

u32 SheetLayout::DefaultColumnWidth() const {
  return defaultColumnWidth_ ? *defaultColumnWidth_ : WidthOfDigits(kDefaultColumnDigits);
}

/// No font is ever loaded, so this is an estimate: a digit is about half as wide as it is high.
u64 SheetLayout::DigitPixels() const {
  const auto& defaultFont = sheet_.Book().Get<IStyles>().Font(0);
  return std::max<u64>(DivideRounding(defaultFont.height, 2 * kTwipsPerPixel), 1);
}

u32 SheetLayout::WidthOfDigits(u32 count) const {
  const auto digit = DigitPixels();
  const auto pixels = RoundUp(count * digit + kMarginPixels, kDefaultWidthStepPixels);
  return static_cast<u32>(std::min(pixels * kWidthUnitsPerDigit / digit, kMaxColumnWidth));
}

u32 SheetLayout::ColumnWidthInTwips(i32 column) const {
  const auto width = std::min<u64>(Column(column).size, kMaxColumnWidth);
  const auto pixels = DivideRounding(width * DigitPixels(), kWidthUnitsPerDigit);
  return static_cast<u32>(pixels * kTwipsPerPixel);
}

void SheetLayout::Merge(std::span<const CellRange> ranges) {
  merged_.insert(merged_.end(), ranges.begin(), ranges.end());
}

}  // namespace host
