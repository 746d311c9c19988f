// The icons that conditional formats show, and that filters and sorts go by.
#pragma once

#include "platform/types.h"

enum class IconSet : u32 {
  None = 0,

  ThreeArrows = 0x001,
  ThreeGrayArrows = 0x002,
  ThreeFlags = 0x003,
  ThreeTrafficLights = 0x004,
  ThreeRimmedTrafficLights = 0x005,
  ThreeSigns = 0x006,
  ThreeCircledSymbols = 0x007,
  ThreeSymbols = 0x008,
  ThreeStars = 0x009,
  ThreeTriangles = 0x00A,

  FourArrows = 0x010,
  FourGrayArrows = 0x020,
  FourRedToBlack = 0x030,
  FourRatings = 0x040,
  FourTrafficLights = 0x050,

  FiveArrows = 0x100,
  FiveGrayArrows = 0x200,
  FiveRatings = 0x300,
  FiveQuarters = 0x400,
  FiveBoxes = 0x500,
};

constexpr u32 IconCount(IconSet set) {
  if (set >= IconSet::FiveArrows) return 5;
  if (set >= IconSet::FourArrows) return 4;
  return set == IconSet::None ? 0 : 3;
}

/// Without a set, it stands for "no icon".
struct Icon {
  IconSet set = IconSet::None;
  u32 index = 0;

  bool operator==(const Icon&) const = default;
};
