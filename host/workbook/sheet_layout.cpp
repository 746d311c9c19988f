#include "host/workbook/sheet_layout.h"

#include <algorithm>

#include "platform/text.h"
#include "sdk/sheet_metrics.h"
#include "sdk/styles.h"
#include "sdk/workbook.h"

namespace host {
namespace {

constexpr u64 kWidthUnitsPerDigit = 256;
constexpr u64 kMaxColumnWidth = 255 * kWidthUnitsPerDigit;

/// Two on either side of the text, and the grid line.
constexpr u64 kMarginPixels = 5;
constexpr u64 kDefaultWidthStepPixels = 8;

constexpr u64 DivideRounding(u64 value, u64 divisor) { return (value + divisor / 2) / divisor; }
constexpr u64 RoundUp(u64 value, u64 step) { return (value + step - 1) / step * step; }

/// The advance of a digit, in thousandths of the font's size, of the fonts that books use most.
constexpr std::pair<WStrView, u64> kDigitWidths[] = {
    {u"arial", 556}, {u"calibri", 507}, {u"courier new", 600}, {u"tahoma", 546}, {u"verdana", 636},
};

/// Of any other font a digit is taken to be half as wide as the font is high.
constexpr u64 kUsualDigitWidth = 500;
constexpr u64 kDigitWidthScale = 1000;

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
  return defaultColumn_.width.value_or(WidthOfDigits(defaultColumn_.digits));
}

/// No font is ever loaded, so this is an estimate from the default font's name and size.
u64 SheetLayout::DigitPixels() const {
  const auto& defaultFont = sheet_.Book().Get<IStyles>().Font(0);
  const auto name = ToLower(defaultFont.name);
  const auto* known =
      std::ranges::find(kDigitWidths, WStrView(name), &std::pair<WStrView, u64>::first);
  const auto width = known == std::end(kDigitWidths) ? kUsualDigitWidth : known->second;
  return std::max<u64>(
      DivideRounding(defaultFont.height * width, kTwipsPerPixel * kDigitWidthScale), 1);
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
