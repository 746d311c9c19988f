// An RK holds a number in 32 bits: an integer or the top of a double, either perhaps times 100.
#pragma once

#include <bit>
#include <optional>

#include "platform/bits.h"

namespace xlsb {
namespace rk {

inline constexpr Flag kTimes100{0};
inline constexpr Flag kInteger{1};
inline constexpr BitField kNumber{2, 30};

inline constexpr unsigned kDroppedDoubleBits = 32;
inline constexpr double kScale = 100;

}  // namespace rk

inline double DecodeRkNumber(u32 word) {
  const double number = rk::kInteger.In(word) ? static_cast<i32>(word) >> rk::kNumber.firstBit
                                              : std::bit_cast<double>(u64{word & rk::kNumber.Mask()}
                                                                      << rk::kDroppedDoubleBits);
  return rk::kTimes100.In(word) ? number / rk::kScale : number;
}

/// None unless there is an RK that decodes to exactly this number.
std::optional<u32> EncodeRkNumber(double number);

}  // namespace xlsb
