/*
 * Gives each check that can be ignored its own bit, and builds from those pairs the mask of the
 * bits they cover, so a new pair widens the mask by itself.
 */
#pragma once

#include "platform/bits.h"
#include "sdk/ignored_errors.h"

namespace xlsb {

inline constexpr std::pair<ErrorCheck, Flag> kErrorCheckFlags[] = {
    {ErrorCheck::FormulaError, Flag{0}},       {ErrorCheck::TwoDigitYear, Flag{5}},
    {ErrorCheck::NumberAsText, Flag{2}},       {ErrorCheck::InconsistentFormula, Flag{4}},
    {ErrorCheck::OmittedCells, Flag{3}},       {ErrorCheck::UnlockedFormula, Flag{6}},
    {ErrorCheck::EmptyCellReference, Flag{1}}, {ErrorCheck::InvalidData, Flag{7}},
    {ErrorCheck::CalculatedColumn, Flag{8}},
};
// Nine pairs on bits 0 to 8 give 0x1FF.
inline constexpr u32 kOwnedCheckFlags = [] {
  u32 mask = 0;
  for (const auto& [check, flag] : kErrorCheckFlags) mask |= flag.Mask();
  return mask;
}();

}  // namespace xlsb
