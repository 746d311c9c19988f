// The flags and codes of the records of the styles part.
#pragma once

#include <algorithm>

#include "platform/bits.h"
#include "platform/mapping.h"
#include "sdk/format.h"

namespace xlsb {

/// Each format that uses a number format or a gradient has a copy of it, so their sizes are
/// limited: to four times what Excel allows.
inline constexpr size_t kLongestNumberFormat = 1024;
inline constexpr size_t kMostGradientStops = 1024;

namespace font_layout {

inline constexpr Flag kItalic{1};
inline constexpr Flag kStrikeout{3};
inline constexpr Flag kOutline{4};
inline constexpr Flag kShadow{5};
inline constexpr Flag kCondense{6};
inline constexpr Flag kExtend{7};
/// The flags that the model stands for.
inline constexpr u32 kOwnedFlags = kItalic.Mask() | kStrikeout.Mask() | kOutline.Mask() |
                                   kShadow.Mask() | kCondense.Mask() | kExtend.Mask();

inline constexpr u16 kNormalWeight = 400;
inline constexpr u16 kBoldWeight = 700;
inline constexpr u16 kSmallestHeight = 20;

inline constexpr auto kUnderlines = MakeMapping<u8, Underline>({
    {0x01, Underline::Single},
    {0x02, Underline::Double},
    {0x21, Underline::SingleAccounting},
    {0x22, Underline::DoubleAccounting},
});

constexpr u16 WeightOf(bool bold) { return bold ? kBoldWeight : kNormalWeight; }
constexpr u16 WeightOf(const XlsbFont& font) {
  const bool agrees = font.weight != 0 && (font.weight >= kBoldWeight) == font.bold;
  return agrees ? font.weight : WeightOf(font.bold);
}
/// What a font keeps of a weight: only one that `bold` does not say by itself.
constexpr u16 ExtraWeight(u16 weight) {
  return weight == kNormalWeight || weight == kBoldWeight ? 0 : weight;
}
constexpr Underline UnderlineOf(u8 code) {
  return kUnderlines.Forward(code).value_or(Underline::None);
}
constexpr u8 UnderlineToXlsb(Underline underline) {
  return kUnderlines.Backward(underline).value_or(0);
}

}  // namespace font_layout

namespace fill_layout {

inline constexpr u32 kGradientPattern = 40;
inline constexpr u32 kLinearGradient = 0;
inline constexpr u32 kPathGradient = 1;

/// The type of a gradient, its angle and its four edges.
inline constexpr size_t kGradientSize = 44;
inline constexpr size_t kStopSize = 16;

constexpr FillKind MapFillPattern(u32 pattern, u32 gradientType) {
  if (pattern != kGradientPattern) return EnumeratorUpTo(FillKind::LastPattern, pattern);
  return gradientType == kPathGradient ? FillKind::PathGradient : FillKind::LinearGradient;
}

constexpr u32 FillKindToPattern(FillKind kind) {
  return kind > FillKind::LastPattern ? kGradientPattern : static_cast<u32>(kind);
}

}  // namespace fill_layout

namespace border_layout {

inline constexpr Flag kDiagonalDown{0};
inline constexpr Flag kDiagonalUp{1};

}  // namespace border_layout

namespace xf_layout {

inline constexpr u16 kNoParent = 0xFFFF;

inline constexpr BitField kHorizontalAlignment{0, 3};
inline constexpr BitField kVerticalAlignment{3, 3};
inline constexpr Flag kWrap{6};
inline constexpr Flag kJustifyLastLine{7};
inline constexpr Flag kShrinkToFit{8};
inline constexpr BitField kReadingOrder{10, 2};
inline constexpr Flag kLocked{12};
inline constexpr Flag kHidden{13};
inline constexpr Flag kPivotButton{14};
inline constexpr Flag kQuotePrefix{15};

/// A cell XF sets the bit of a group that applies; a style XF clears it.
struct AttributeGroup {
  Flag flag;
  FormatMask attributes;
};

inline constexpr AttributeGroup kAttributeGroups[] = {
    {{0}, FormatAttribute::NumberFormat}, {{1}, format_group::kFont},
    {{2}, format_group::kAlignment},      {{3}, format_group::kBorders},
    {{4}, FormatAttribute::Fill},         {{5}, format_group::kProtection},
};

/// The flags and the word of the attribute groups, which end the record, as one word.
inline constexpr BitField kFlagsWord{0, 16};
inline constexpr BitField kGroupsWord{16, 16};

/// The bits of both that the model stands for.
inline constexpr u32 kOwnedFlags = [] {
  u32 groups = 0;
  for (const auto& group : kAttributeGroups) groups |= group.flag.Mask();
  return kHorizontalAlignment.Mask() | kVerticalAlignment.Mask() | kWrap.Mask() |
         kJustifyLastLine.Mask() | kShrinkToFit.Mask() | kReadingOrder.Mask() | kLocked.Mask() |
         kHidden.Mask() | kPivotButton.Mask() | kQuotePrefix.Mask() | kGroupsWord.With(groups);
}();

/// A differential format has a word for what a cell format holds in a byte.
constexpr u8 ClampIndent(u32 indent) { return static_cast<u8>(std::min<u32>(indent, 0xFF)); }

}  // namespace xf_layout

namespace style_layout {

inline constexpr Flag kBuiltIn{0};
inline constexpr Flag kHidden{1};
inline constexpr Flag kCustomized{2};
inline constexpr u32 kOwned = kBuiltIn.Mask() | kHidden.Mask() | kCustomized.Mask();

/// The built-in styles for the levels of an outline, of rows and of columns.
constexpr bool IsOutlineStyle(u8 builtInId) {
  constexpr u8 kRowLevel = 1;
  constexpr u8 kColumnLevel = 2;
  return builtInId == kRowLevel || builtInId == kColumnLevel;
}

}  // namespace style_layout

namespace table_style_layout {

inline constexpr Flag kForPivotTables{1};
inline constexpr Flag kForTables{2};
inline constexpr u32 kOwned = kForPivotTables.Mask() | kForTables.Mask();

}  // namespace table_style_layout

namespace table_style_client_layout {

inline constexpr Flag kFirstColumn{0};
inline constexpr Flag kLastColumn{1};
inline constexpr Flag kRowStripes{2};
inline constexpr Flag kColumnStripes{3};
inline constexpr Flag kRowHeaders{4};
inline constexpr Flag kColumnHeaders{5};

/// A table has no headers of its own to show; those bits are a pivot table's only.
inline constexpr u32 kOwnedOfTable =
    kFirstColumn.Mask() | kLastColumn.Mask() | kRowStripes.Mask() | kColumnStripes.Mask();
inline constexpr u32 kOwnedOfPivotTable =
    kOwnedOfTable | kRowHeaders.Mask() | kColumnHeaders.Mask();

}  // namespace table_style_client_layout

/// The properties that a differential format is made of.
enum class XfPropType : u16 {
  FillPattern = 0,
  ForegroundColor = 1,
  BackgroundColor = 2,
  Gradient = 3,
  GradientStop = 4,
  FontColor = 5,
  TopBorder = 6,
  BottomBorder = 7,
  LeftBorder = 8,
  RightBorder = 9,
  DiagonalBorder = 10,
  InnerVerticalBorder = 11,
  InnerHorizontalBorder = 12,
  DiagonalUp = 13,
  DiagonalDown = 14,
  HorizontalAlignment = 15,
  VerticalAlignment = 16,
  Rotation = 17,
  Indent = 18,
  ReadingOrder = 19,
  Wrap = 20,
  ShrinkToFit = 22,
  FontName = 24,
  FontWeight = 25,
  Underline = 26,
  Script = 27,
  Italic = 28,
  Strikeout = 29,
  FontCharset = 34,
  FontFamily = 35,
  FontHeight = 36,
  FontScheme = 37,
  NumberFormatText = 38,
  NumberFormatId = 41,
  Locked = 43,
  Hidden = 44,
};

namespace dxf_layout {

/// Of the flags before the properties: borders may be between the cells of a range.
inline constexpr Flag kNewBorder{15};

/// A property's type and size, which the size includes.
inline constexpr size_t kPropHeaderSize = 4;

struct BorderProp {
  XfPropType type;
  FormatAttribute attribute;
  BorderLine Borders::*line;
};

inline constexpr BorderProp kOuterBorders[] = {
    {XfPropType::TopBorder, FormatAttribute::TopBorder, &Borders::top},
    {XfPropType::BottomBorder, FormatAttribute::BottomBorder, &Borders::bottom},
    {XfPropType::LeftBorder, FormatAttribute::LeftBorder, &Borders::left},
    {XfPropType::RightBorder, FormatAttribute::RightBorder, &Borders::right},
};

inline constexpr BorderProp kInnerBorders[] = {
    {XfPropType::InnerVerticalBorder, FormatAttribute::InnerVertical, &Borders::innerVertical},
    {XfPropType::InnerHorizontalBorder, FormatAttribute::InnerHorizontal,
     &Borders::innerHorizontal},
};

}  // namespace dxf_layout

}  // namespace xlsb
