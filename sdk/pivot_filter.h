#pragma once

#include "sdk/pivot_types.h"

// clang-format off
enum class PivotFilterType : u32 {
  Unknown,
  TopCount, TopPercent, TopSum,

  CaptionEqual, CaptionNotEqual,
  CaptionBeginsWith, CaptionNotBeginsWith,
  CaptionEndsWith, CaptionNotEndsWith,
  CaptionContains, CaptionNotContains,
  CaptionGreaterThan, CaptionGreaterThanOrEqual,
  CaptionLessThan, CaptionLessThanOrEqual,
  CaptionBetween, CaptionNotBetween,

  ValueEqual, ValueNotEqual,
  ValueGreaterThan, ValueGreaterThanOrEqual,
  ValueLessThan, ValueLessThanOrEqual,
  ValueBetween, ValueNotBetween,

  DateEqual, DateOlderThan, DateNewerThan, DateBetween,

  Tomorrow, Today, Yesterday,
  NextWeek, ThisWeek, LastWeek,
  NextMonth, ThisMonth, LastMonth,
  NextQuarter, ThisQuarter, LastQuarter,
  NextYear, ThisYear, LastYear, YearToDate,

  Quarter1, Quarter2, Quarter3, Quarter4,
  January, February, March, April, May, June,
  July, August, September, October, November, December,

  DateNotEqual, DateOlderThanOrEqual, DateNewerThanOrEqual, DateNotBetween,
};
// clang-format on

/// A filter on a field of a pivot table. Its type says which of the operands count.
struct PivotFilterDesc {
  PivotFilterType type = PivotFilterType::Unknown;
  i32 field = kNoPivotField;
  u32 id = 0;

  /// Names the filter to programs that merge the changes of several authors.
  std::optional<GUID> uid;
  /// Names the autofilter that holds its operands, likewise.
  std::optional<GUID> operandsUid{};

  /// What the user called and described the filter; either may be empty.
  WStr name;
  WStr description;

  /// Of a field of an OLAP cube: the field of the member property that the filter compares, and
  /// the measure that it looks at. -1 for none.
  i32 memberPropertyField = -1;
  i32 measureHierarchy = -1;

  /// Where the filter stands among those of the table when they are applied.
  i32 evaluationOrder = 0;

  /// The data field that a top or value filter looks at.
  i32 dataField = -1;

  /// Of a caption filter, without the wildcards that its type implies.
  WStr text1;
  WStr text2;

  /// A caption filter whose text is a number compares it as one, with number1 and number2.
  bool captionIsNumber = false;

  /// Of a top, value or date filter.
  double number1 = 0;
  double number2 = 0;

  /// What a period such as Today meant when the filter was last applied.
  double periodStart = 0;
  double periodEnd = 0;
  /// The file's flags of the period, which no member stands for and a save gives back; 0 without
  /// a file.
  u8 periodFlagsAsRead = 0;

  /// False takes the bottom items.
  bool top = false;

  /// Of a top filter: the value at which it last cut the items; none stands for number1.
  std::optional<double> topThreshold;

  /// The flags of the filter and of its top rule as the file had them, with what no member says.
  /// None for a filter made here.
  std::optional<u16> flagsAsRead;
  std::optional<u8> topFlagsAsRead;

  /// A date comparison leaves out the time of day.
  bool wholeDay = false;
};
