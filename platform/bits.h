// Named bits of a flag word. One constant both reads and writes its bits, so a reader and a writer
// that share it cannot disagree:
//
//   constexpr Flag kHidden{0};
//   constexpr BitField kOutlineLevel{8, 3};
//
//   const bool hidden = kHidden.In(word);
//   const u32 word = kHidden.If(hidden) | kOutlineLevel.With(level);
#pragma once

#include "platform/types.h"

struct Flag {
  unsigned bit;

  constexpr u32 Mask() const { return u32{1} << bit; }
  constexpr bool In(u32 word) const { return (word & Mask()) != 0; }
  constexpr u32 If(bool set) const { return set ? Mask() : 0; }
};

struct BitField {
  unsigned firstBit;
  unsigned width;

  constexpr u32 Mask() const { return static_cast<u32>(((u64{1} << width) - 1) << firstBit); }

  /// The field's value, as a number or an enumerator.
  template <class T = u32>
  constexpr T In(u32 word) const {
    return static_cast<T>((word & Mask()) >> firstBit);
  }

  template <class T>
  constexpr u32 With(T value) const {
    return (static_cast<u32>(value) << firstBit) & Mask();
  }
};
