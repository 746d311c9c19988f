// The flags and codes of BrtBeginSparklineGroup.
#pragma once

#include "filter/core/biff12/flag_members.h"
#include "platform/mapping.h"
#include "sdk/sparklines.h"

namespace xlsb::sparkline_group {

inline constexpr FlagMember<SparklineGroup> kFlags[] = {
    {Flag{0}, &SparklineGroup::dateAxis},
    {Flag{9}, &SparklineGroup::showAxis},
    {Flag{10}, &SparklineGroup::showHiddenCells},
    {Flag{15}, &SparklineGroup::rightToLeft},
};
inline constexpr BitField kEmptyCells{1, 2};

inline constexpr std::pair<Flag, SparklinePoints SparklineGroup::*> kPointFlags[] = {
    {Flag{3}, &SparklineGroup::markers}, {Flag{4}, &SparklineGroup::high},
    {Flag{5}, &SparklineGroup::low},     {Flag{6}, &SparklineGroup::first},
    {Flag{7}, &SparklineGroup::last},    {Flag{8}, &SparklineGroup::negative},
};

/// With neither flag the bound is manual.
struct BoundFields {
  SparklineBound SparklineGroup::*bound;
  Flag individual;
  Flag group;
};

/// In the order of their manual values.
inline constexpr BoundFields kBounds[] = {
    {&SparklineGroup::maximum, Flag{11}, Flag{13}},
    {&SparklineGroup::minimum, Flag{12}, Flag{14}},
};

inline constexpr auto kEmptyCellModes = MakeMapping<u32, SparklineEmptyCells>({
    {0, SparklineEmptyCells::Zero},
    {1, SparklineEmptyCells::Gap},
    {2, SparklineEmptyCells::Connected},
});

inline constexpr auto kTypes = MakeMapping<u32, SparklineType>({
    {0, SparklineType::Line},
    {1, SparklineType::Column},
    {2, SparklineType::WinLoss},
});

/// The colours of a group, which may be const, in the order of the record.
constexpr auto ColorsOf(auto& group) {
  return std::array{&group.seriesColor,   &group.negative.color, &group.axisColor,
                    &group.markers.color, &group.first.color,    &group.last.color,
                    &group.high.color,    &group.low.color};
}

}  // namespace xlsb::sparkline_group
