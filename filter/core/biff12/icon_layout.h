// How records number the icon sets.
#pragma once

#include <algorithm>
#include <array>

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/record_writer.h"
#include "sdk/icons.h"

namespace xlsb {

/// Stands for the set and for the index of "no icon".
inline constexpr u32 kNoIcon = 0xFFFFFFFF;

inline constexpr std::array kKpiSets = {
    IconSet::ThreeArrows,
    IconSet::ThreeGrayArrows,
    IconSet::ThreeFlags,
    IconSet::ThreeTrafficLights,
    IconSet::ThreeRimmedTrafficLights,
    IconSet::ThreeSigns,
    IconSet::ThreeCircledSymbols,
    IconSet::ThreeSymbols,
    IconSet::FourArrows,
    IconSet::FourGrayArrows,
    IconSet::FourRedToBlack,
    IconSet::FourRatings,
    IconSet::FourTrafficLights,
    IconSet::FiveArrows,
    IconSet::FiveGrayArrows,
    IconSet::FiveRatings,
    IconSet::FiveQuarters,
    IconSet::ThreeStars,
    IconSet::ThreeTriangles,
    IconSet::FiveBoxes,
};

constexpr IconSet MapIconSetType(u32 kpiSet) {
  return kpiSet < kKpiSets.size() ? kKpiSets[kpiSet] : IconSet::None;
}

constexpr u32 IconSetTypeToKpiSet(IconSet set) {
  const auto* found = std::find(kKpiSets.begin(), kKpiSets.end(), set);
  return found == kKpiSets.end() ? kNoIcon : static_cast<u32>(found - kKpiSets.begin());
}

/// Whether only future records may name the set.
constexpr bool IsExtendedIconSet(IconSet set) {
  return set == IconSet::ThreeStars || set == IconSet::ThreeTriangles || set == IconSet::FiveBoxes;
}

/// Reads a set and an index. An icon that its set does not have is "no icon".
inline Icon ReadIcon(FieldCursor& fields) {
  const auto set = MapIconSetType(fields.U32());
  const auto index = fields.U32();
  return index < IconCount(set) ? Icon{set, index} : Icon{};
}

inline void WriteIcon(KXlsbRecordWriter& out, const Icon& icon) {
  out.U32(IconSetTypeToKpiSet(icon.set)).U32(icon.set == IconSet::None ? kNoIcon : icon.index);
}

}  // namespace xlsb
