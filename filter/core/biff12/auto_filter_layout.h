// The records of autofilters and sort states.
#pragma once

#include "platform/mapping.h"
#include "sdk/auto_filter.h"

namespace xlsb {

namespace filter_layout {

inline constexpr size_t kColumnSize = 6;
inline constexpr Flag kHideButton{0};

inline constexpr size_t kFiltersSize = 8;
inline constexpr size_t kDateGroupSize = 24;

/// Of a colour or an icon, in its own record and in the suite's lists.
inline constexpr size_t kItemSize = 8;

inline constexpr size_t kTop10Size = 17;
inline constexpr Flag kTop{0};
inline constexpr Flag kPercent{1};
inline constexpr Flag kApplied{2};

inline constexpr size_t kCustomFilterSize = 10;

enum class ValueType : u8 { Number = 4, Text = 6, Boolean = 8, Blanks = 0x0C, NonBlanks = 0x0E };

inline constexpr auto kOperators = MakeMapping<u8, FilterOperator>({
    {1, FilterOperator::Less},
    {2, FilterOperator::Equal},
    {3, FilterOperator::LessOrEqual},
    {4, FilterOperator::Greater},
    {5, FilterOperator::NotEqual},
    {6, FilterOperator::GreaterOrEqual},
});

inline constexpr size_t kDynamicFilterSize = 21;

inline constexpr auto kDynamicTypes = MakeMapping<u32, DynamicFilterType>({
    {1, DynamicFilterType::AboveAverage},
    {2, DynamicFilterType::BelowAverage},
    {8, DynamicFilterType::Tomorrow},
    {9, DynamicFilterType::Today},
    {10, DynamicFilterType::Yesterday},
    {11, DynamicFilterType::NextWeek},
    {12, DynamicFilterType::ThisWeek},
    {13, DynamicFilterType::LastWeek},
    {14, DynamicFilterType::NextMonth},
    {15, DynamicFilterType::ThisMonth},
    {16, DynamicFilterType::LastMonth},
    {17, DynamicFilterType::NextQuarter},
    {18, DynamicFilterType::ThisQuarter},
    {19, DynamicFilterType::LastQuarter},
    {20, DynamicFilterType::NextYear},
    {21, DynamicFilterType::ThisYear},
    {22, DynamicFilterType::LastYear},
    {23, DynamicFilterType::YearToDate},
});

/// The quarters and months follow those, in the host's order.
inline constexpr u32 kCalendarTypeOffset = 7;

constexpr bool IsCalendarType(u32 hostType) {
  return hostType >= static_cast<u32>(DynamicFilterType::FirstQuarter) &&
         hostType <= static_cast<u32>(DynamicFilterType::December);
}

constexpr std::optional<DynamicFilterType> DecodeDynamicType(u32 code) {
  const u32 shifted = code - kCalendarTypeOffset;
  if (IsCalendarType(shifted)) return static_cast<DynamicFilterType>(shifted);
  return kDynamicTypes.Forward(code);
}

constexpr u32 EncodeDynamicType(DynamicFilterType type) {
  const auto hostType = static_cast<u32>(type);
  if (IsCalendarType(hostType)) return hostType + kCalendarTypeOffset;
  return kDynamicTypes.Backward(type).value_or(0);
}

}  // namespace filter_layout

/// The sizes include the blank header that each of these records begins with.
namespace analysis_layout {

inline constexpr size_t kBeginSize = 10;
inline constexpr size_t kCategorySize = 13;
inline constexpr size_t kSeriesSize = 10;
inline constexpr size_t kEntrySize = 14;

inline constexpr Flag kFlag{0};
inline constexpr u32 kNoColumn = 0xFFFFFFFF;

}  // namespace analysis_layout

namespace sort_layout {

inline constexpr size_t kStateSize = 18;
inline constexpr Flag kByColumns{0};
inline constexpr Flag kCaseSensitive{1};
inline constexpr Flag kAlternativeMethod{2};

inline constexpr size_t kConditionSize = 26;
inline constexpr Flag kDescending{0};
inline constexpr BitField kSortOn{1, 4};

enum class SortOn : u8 { Values = 0, CellColor = 1, FontColor = 2, Icon = 3 };

inline constexpr u32 kOwnedStateFlags =
    kByColumns.Mask() | kCaseSensitive.Mask() | kAlternativeMethod.Mask();
inline constexpr u32 kOwnedConditionFlags = kDescending.Mask() | kSortOn.Mask();

/// A sort of a table without data rows starts below its header and ends at it, such as A2:D1.
constexpr bool CoversNoRows(const CellRange& range) {
  return range.firstRow == range.lastRow + 1 &&
         CellRange{range.lastRow, range.firstRow, range.firstColumn, range.lastColumn}.IsValid();
}

}  // namespace sort_layout

}  // namespace xlsb
