// Conversions of VML lengths. Each gives none for a length that is absent or relative.
#pragma once

#include "sdk/vml_shape.h"

namespace xlsb {

inline constexpr double kTwipsPerPoint = 20;
inline constexpr i64 kTwipsPerInch = 1440;

/// Which of the screen's two resolutions a length in pixels is measured by.
enum class Axis { Horizontal, Vertical };

std::optional<double> MUnitToEmu(const vml::Length& length, Axis axis);
std::optional<double> MUnitToPoints(const vml::Length& length);

/// Half a twip is added to a length that is not given in whole ones, for a caller that truncates.
std::optional<double> MUnitToTwips(const vml::Length& length, Axis axis);

/// Truncates, within the range of a drawing's coordinates. What is not a number gives 0.
i64 ToCoordinate(double emu);

i64 LogicalDpi(Axis axis);

}  // namespace xlsb
