#pragma once

namespace xlsb {

/// The format knows no negative zero.
constexpr double WithoutNegativeZero(double number) { return number == 0 ? 0 : number; }

}  // namespace xlsb
