// The records of conditional formats, in their standard and their extended form.
#pragma once

#include "platform/mapping.h"
#include "sdk/conditional_formats.h"

namespace xlsb::cond_layout {

enum class RuleType : u32 {
  CellValue = 1,
  Expression = 2,
  ColorScale = 3,
  DataBar = 4,
  Rank = 5,
  IconSet = 6,
};

/// Which of the ready-made rules the user chose. The tables below have the others.
enum class RuleTemplate : u32 {
  None = 0,
  Formula = 1,
  ColorScale = 2,
  DataBar = 3,
  IconSet = 4,
  Rank = 5,
  UniqueValues = 7,
  Text = 8,
  DuplicateValues = 27,
};

inline constexpr auto kContentTemplates = MakeMapping<RuleTemplate, ContentTest>({
    {RuleTemplate{9}, ContentTest::Blanks},
    {RuleTemplate{10}, ContentTest::NoBlanks},
    {RuleTemplate{11}, ContentTest::Errors},
    {RuleTemplate{12}, ContentTest::NoErrors},
});

inline constexpr auto kPeriodTemplates = MakeMapping<RuleTemplate, TimePeriod>({
    {RuleTemplate{15}, TimePeriod::Today},
    {RuleTemplate{16}, TimePeriod::Tomorrow},
    {RuleTemplate{17}, TimePeriod::Yesterday},
    {RuleTemplate{18}, TimePeriod::LastSevenDays},
    {RuleTemplate{19}, TimePeriod::LastMonth},
    {RuleTemplate{20}, TimePeriod::NextMonth},
    {RuleTemplate{21}, TimePeriod::ThisWeek},
    {RuleTemplate{22}, TimePeriod::NextWeek},
    {RuleTemplate{23}, TimePeriod::LastWeek},
    {RuleTemplate{24}, TimePeriod::ThisMonth},
});

inline constexpr auto kAverageTemplates = MakeMapping<RuleTemplate, AverageTest>({
    {RuleTemplate{25}, AverageTest::Above},
    {RuleTemplate{26}, AverageTest::Below},
    {RuleTemplate{29}, AverageTest::AboveOrEqual},
    {RuleTemplate{30}, AverageTest::BelowOrEqual},
});

/// The parameter of a text rule.
inline constexpr auto kTextTests = MakeMapping<u32, TextTest>({
    {0, TextTest::Contains},
    {1, TextTest::DoesNotContain},
    {2, TextTest::BeginsWith},
    {3, TextTest::EndsWith},
});

/// The fields that both rule records have, up to the sizes of three formulas.
inline constexpr size_t kRuleSize = 42;
inline constexpr size_t kRuleReservedWords = 2;
inline constexpr Flag kStopIfTrue{1};
inline constexpr Flag kAbove{2};
inline constexpr Flag kBottom{3};
inline constexpr Flag kPercent{4};

/// The priority of an extended record that only adds to the standard rule with its id.
inline constexpr i32 kExtensionPriority = -1;

inline constexpr size_t kValueSize = 24;

inline constexpr auto kValueTypes = MakeMapping<u32, CondValueType>({
    {1, CondValueType::Number},
    {2, CondValueType::Minimum},
    {3, CondValueType::Maximum},
    {4, CondValueType::Percent},
    {5, CondValueType::Percentile},
    {7, CondValueType::Formula},
    {8, CondValueType::AutomaticMinimum},
    {9, CondValueType::AutomaticMaximum},
});

inline constexpr size_t kIconSetSize = 6;

/// Only in the extended record.
inline constexpr Flag kCustomIcons{0};
inline constexpr Flag kIconsOnly{1};
inline constexpr Flag kReversed{2};
inline constexpr u32 kOwnedIconSetFlags =
    kCustomIcons.Mask() | kIconsOnly.Mask() | kReversed.Mask();

inline constexpr size_t kDataBarSize = 3;
inline constexpr size_t kDataBar14Size = 11;
inline constexpr Flag kBorder{0};
inline constexpr Flag kGradient{1};
inline constexpr Flag kNegativeFill{2};
inline constexpr Flag kNegativeBorder{3};
inline constexpr u32 kOwnedDataBarFlags =
    kBorder.Mask() | kGradient.Mask() | kNegativeFill.Mask() | kNegativeBorder.Mask();

inline constexpr auto kDirections = MakeMapping<u8, BarDirection>({
    {0, BarDirection::ByContext},
    {1, BarDirection::LeftToRight},
    {2, BarDirection::RightToLeft},
});

inline constexpr auto kAxes = MakeMapping<u8, BarAxis>({
    {0, BarAxis::Automatic},
    {1, BarAxis::Middle},
    {2, BarAxis::None},
});

struct OptionalBarColor {
  Flag flag;
  std::optional<XlsbColor> KCondFmtDataBar::*color;
};

/// In the order of their records, which stand between those of the fill and of the axis.
inline constexpr OptionalBarColor kOptionalBarColors[] = {
    {kBorder, &KCondFmtDataBar::borderColor},
    {kNegativeFill, &KCondFmtDataBar::negativeFillColor},
    {kNegativeBorder, &KCondFmtDataBar::negativeBorderColor},
};

}  // namespace xlsb::cond_layout
