// The records of table parts and of single-cell tables.
#pragma once

#include "filter/core/biff12/future_records.h"
#include "platform/mapping.h"
#include "sdk/tables.h"

namespace xlsb::table_layout {

inline constexpr size_t kListSize = 64;

inline constexpr auto kTypes = MakeMapping<u32, TableType>({
    {0, TableType::Range},
    {2, TableType::Xml},
    {3, TableType::Query},
});

inline constexpr Flag kShownTotalsRow{0};
inline constexpr Flag kSingleCell{1};
inline constexpr Flag kInsertRowVisible{2};
inline constexpr Flag kInsertShiftsCells{3};
inline constexpr u32 kOwnedListFlags = kShownTotalsRow.Mask() | kSingleCell.Mask() |
                                       kInsertRowVisible.Mask() | kInsertShiftsCells.Mask();

/// Of the header, the data and the totals, and of the borders of each.
inline constexpr size_t kListFormatCount = 6;

/// Of the header, the data and the totals, in a table and in a column alike.
inline constexpr size_t kStyleNameCount = 3;

inline constexpr auto kTotalsFunctions = MakeMapping<u32, TotalsFunction>({
    {1, TotalsFunction::Average},
    {2, TotalsFunction::Count},
    {3, TotalsFunction::CountNumbers},
    {4, TotalsFunction::Maximum},
    {5, TotalsFunction::Minimum},
    {6, TotalsFunction::Sum},
    {7, TotalsFunction::StandardDeviation},
    {8, TotalsFunction::Variance},
    {9, TotalsFunction::Custom},
});

inline constexpr Flag kArrayFormula{1};

/// Of the alternate content that holds the id of a table or its filter, and of a column.
inline constexpr u32 kListUidVersion =
    frt_product::kVersion.With(0x1000) | ac_version::kHasAlternative.Mask();
inline constexpr u32 kColumnUidVersion =
    frt_product::kVersion.With(0x1003) | ac_version::kHasAlternative.Mask();

/// The future block that holds BrtList14.
inline constexpr u32 kList14Product = frt_product::kExcel2010;

/// Of BrtBeginListXmlCPr.
inline constexpr Flag kCanBeSingle{1};

}  // namespace xlsb::table_layout
