// The autofilter of a sheet, a table or a custom view. Setting one hides no row: which rows are
// hidden is part of the sheet's layout.
#pragma once

#include <array>
#include <map>

#include "platform/date_time.h"
#include "platform/guid.h"
#include "sdk/sort_state.h"
#include "sdk/token.h"

enum class FilterOperator : u8 {
  None = 0,
  Equal = 1,
  NotEqual = 2,
  Greater = 3,
  GreaterOrEqual = 4,
  Less = 5,
  LessOrEqual = 6,
};

struct FilterCondition {
  FilterOperator comparison = FilterOperator::Equal;

  /// A text may hold wildcards.
  Scalar value;
  /// The eight bytes that a file gave for a value that is no number: unused, but for the first of
  /// a true or false. Saved as read while they mean what `value` holds; zeros in one made in the
  /// host.
  u64 valueBytesAsRead = 0;
};

struct CustomFilter {
  FilterCondition first;
  std::optional<FilterCondition> second{};

  /// Both conditions must hold, not just one.
  bool matchBoth = false;
  /// The word of a file's filter, which may spell true other than as 1 and be set over a single
  /// condition. Saved as read while it means what the filter holds.
  std::optional<u32> matchBothAsRead{};
};

struct TopFilter {
  bool bottom = false;
  bool percent = false;
  i32 count = 0;

  /// The last value that passed.
  double threshold = 0;

  /// Of a filter from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};
};

enum class DynamicFilterType : u8 {
  Today = 1,
  Yesterday,
  Tomorrow,
  ThisWeek,
  LastWeek,
  NextWeek,
  ThisMonth,
  LastMonth,
  NextMonth,
  ThisQuarter,
  LastQuarter,
  NextQuarter,
  ThisYear,
  LastYear,
  NextYear,
  YearToDate,

  /// The four quarters and the twelve months of any year, in their order.
  FirstQuarter = 17,
  January = 21,
  December = 32,

  AboveAverage = 33,
  BelowAverage = 34,
};

struct DynamicFilter {
  DynamicFilterType type = DynamicFilterType::Today;

  /// When it was last applied: the bounds of the period, or the average and 0; of other kinds,
  /// what the file held.
  double value = 0;
  double maximum = 0;
  /// The file's flags, which no member stands for and a save gives back; 0 without a file.
  u8 flagsAsRead = 0;
};

enum class DateGrouping : u8 { Year, Month, Day, Hour, Minute, Second };

/// The times that agree with `time` down to the unit `grouping`.
struct DateGroup {
  DateTime time;
  DateGrouping grouping = DateGrouping::Year;
  /// What the file kept in the item's unused bytes, which mean nothing; zeros in one made in the
  /// host.
  std::array<u8, 6> unusedAsRead{};
};

struct ValueFilter {
  /// As the cells show them. An empty text stands for blank cells.
  std::vector<WStr> values;
  std::vector<DateGroup> dates{};
  /// The calendar in which the dates are grouped, as the file numbers it; 0 for the default.
  u32 calendar = 0;
  /// The file's word for whether blank cells pass, which may spell true other than as 1. Saved as
  /// read while it means what `values` holds.
  std::optional<u32> blanksAsRead{};
};

struct CellColorFilter {
  std::vector<XlsbFill> fills;
  /// The header word of the list that holds the items after the first, whose bits that say nothing
  /// of what it holds a save gives back.
  std::optional<u32> listHeaderAsRead{};
};

struct FontColorFilter {
  std::vector<XlsbColor> colors;
  /// The header word of the list that holds the items after the first, whose bits that say nothing
  /// of what it holds a save gives back.
  std::optional<u32> listHeaderAsRead{};
};

struct IconFilter {
  std::vector<Icon> icons;
  /// The header word of the list that holds the items after the first, whose bits that say nothing
  /// of what it holds a save gives back.
  std::optional<u32> listHeaderAsRead{};
};

/// std::monostate lets every row pass.
using FilterCriteria = std::variant<std::monostate, CustomFilter, TopFilter, DynamicFilter,
                                    ValueFilter, CellColorFilter, FontColorFilter, IconFilter>;

struct FilterColumn {
  FilterCriteria criteria;
  bool buttonHidden = false;

  /// Of a column from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};
};

struct AfAnalysisSeries {
  u32 column = 0;
  u16 value = 0;
};

struct AfAnalysisCategory {
  u16 id = 0;
  std::optional<u32> titleColumn;
  std::optional<WStr> customTitle;
  std::vector<AfAnalysisSeries> series;
};

struct AfAnalysisEntry {
  u32 column = 0;
  u16 value = 0;
  bool flag = false;
  /// Of an entry from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};
};

/// The host's summary of the filtered rows. Only the host knows what its numbers mean.
struct AfAnalysis {
  u16 kind = 0;
  bool flag = false;
  /// Of an analysis from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};
  std::vector<AfAnalysisCategory> categories;
  std::vector<AfAnalysisEntry> entries;
};

/// Its columns count from the first of its range.
struct AutoFilter {
  /// With the header row.
  CellRange range;
  std::map<u32, FilterColumn> columns;
  std::optional<SortState> sort;
  std::optional<AfAnalysis> analysis;

  /// What the revisions of a shared book know it by.
  std::optional<GUID> uid{};
};

class ISheetAutoFilter : public Service<SheetService::AutoFilter> {
 public:
  virtual const std::optional<AutoFilter>& Filter() const = 0;
  virtual void SetFilter(AutoFilter filter) = 0;
};
