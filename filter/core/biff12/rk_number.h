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

namespace rk {

inline constexpr double kIntegerLimit = 1 << (kNumber.width - 1);

inline std::optional<u32> EncodeUnscaled(double number) {
  const auto bits = std::bit_cast<u64>(number);
  const auto top = static_cast<u32>(bits >> kDroppedDoubleBits) & kNumber.Mask();
  if (u64{top} << kDroppedDoubleBits == bits) return top;
  if (!(number >= -kIntegerLimit && number < kIntegerLimit)) return std::nullopt;
  const auto integer = static_cast<i32>(number);
  if (integer != number) return std::nullopt;
  return kNumber.With(integer) | kInteger.Mask();
}

}  // namespace rk

/// None unless there is an RK that decodes to exactly this number. Inline, as it is asked of
/// every number of a sheet.
inline std::optional<u32> EncodeRkNumber(double number) {
  if (const auto word = rk::EncodeUnscaled(number)) return word;
  const auto scaled = rk::EncodeUnscaled(number * rk::kScale);
  if (!scaled) return std::nullopt;
  // The product may have been rounded to a neighbour's: 0.7999999999999999 times 100 is 80.
  const u32 word = *scaled | rk::kTimes100.Mask();
  return DecodeRkNumber(word) == number ? std::optional(word) : std::nullopt;
}

}  // namespace xlsb
