// What pivot tables and pivot caches both speak of.
#pragma once

#include <bitset>
#include <optional>

#include "platform/guid.h"
#include "sdk/range.h"

/// The generations of the application that a pivot table or cache has been through, or needs.
struct PivotVersions {
  u8 created = 0;
  u8 lastUpdated = 0;
  u8 leastToUpdate = 0;
};

/// Beside the index of a field, these stand for no field and for the field of the data fields.
inline constexpr i32 kNoPivotField = -1;
inline constexpr i32 kPivotDataField = -2;

/// How values are summed up. A subtotal may use all but DistinctCount.
enum class PivotSummary : u32 {
  Sum,
  CountAll,
  Average,
  Max,
  Min,
  Product,
  CountNumbers,
  StdDev,
  StdDevP,
  Var,
  VarP,
  DistinctCount,
};

inline constexpr size_t kPivotSubtotalCount = static_cast<size_t>(PivotSummary::DistinctCount);

struct PivotSubtotals {
  /// The subtotal that takes the summary of the data field. A field that also has summaries of its
  /// own shows those alone.
  bool automatic = false;

  /// One bit for each PivotSummary.
  std::bitset<kPivotSubtotalCount> summaries;
};

enum class PivotAxis : u32 { None = 0, Rows = 1, Columns = 2, Page = 3, Data = 4 };

enum class PivotAreaType : u32 {
  None = 0,
  Origin = 1,
  TopRight = 2,
  All = 3,
  Button = 4,
  Normal = 5,
  /// The values of the data fields alone, without their labels.
  Data = 6,
};

enum class PivotAreaContent : u32 { Labels = 0, Data = 1, LabelsAndData = 2 };

/// Some items of a field; all of them when none is listed.
struct XlsbPivotAreaReference {
  i32 field = kNoPivotField;
  std::vector<u32> items;
  PivotSubtotals subtotals;
  bool selected = false;

  /// The reference's flags as the file had them, with what no member says. None for one made here.
  std::optional<u32> flagsAsRead;
};

/// A region of a pivot table, named by rule so that it follows the table's layout.
struct XlsbPivotArea {
  PivotAreaType type = PivotAreaType::Normal;
  PivotAreaContent content = PivotAreaContent::Data;
  i32 field = kNoPivotField;
  PivotAxis axis = PivotAxis::None;

  /// The place of the field on its axis.
  u32 fieldPosition = 0;

  bool grandRow = false;
  bool grandColumn = false;
  bool outline = true;
  bool collapsedLevelsAreSubtotals = false;

  /// Whether the references count the items of the cache instead of those of the table.
  bool cacheIndexes = false;

  /// A part of the region, counted from its corner. Negative rows or columns stand for all.
  CellRange offset{-1, -1, -1, -1};

  std::vector<XlsbPivotAreaReference> references;

  /// The rule's flags as the file had them, with what no member says. None for an area made here.
  std::optional<u32> flagsAsRead;
};
