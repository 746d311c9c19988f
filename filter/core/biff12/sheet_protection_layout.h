#pragma once

#include "platform/bits.h"
#include "sdk/sheet_protection.h"

namespace xlsb {

/// The switches of a worksheet's protection records, each of 32 bits.
/// Each setting is a word of its own, of which it owns the lowest bit.
inline constexpr Flag kSwitchOn{0};

inline constexpr bool SheetProtection::*kProtectionFields[] = {
    &SheetProtection::locked,
    &SheetProtection::editObjects,
    &SheetProtection::editScenarios,
    &SheetProtection::formatCells,
    &SheetProtection::formatColumns,
    &SheetProtection::formatRows,
    &SheetProtection::insertColumns,
    &SheetProtection::insertRows,
    &SheetProtection::insertHyperlinks,
    &SheetProtection::deleteColumns,
    &SheetProtection::deleteRows,
    &SheetProtection::selectLockedCells,
    &SheetProtection::sort,
    &SheetProtection::useAutoFilter,
    &SheetProtection::usePivotTables,
    &SheetProtection::selectUnlockedCells,
};

/// Those of a chart sheet's.
inline constexpr bool SheetProtection::*kChartProtectionFields[] = {&SheetProtection::locked,
                                                                    &SheetProtection::editObjects};

}  // namespace xlsb
