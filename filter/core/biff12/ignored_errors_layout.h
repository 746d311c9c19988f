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

}  // namespace xlsb
