/*
 * Packs a double into 32 bits where nothing is lost, trying the number itself and then its
 * hundredfold, each as the top of a double before an integer.
 */
#include "filter/core/biff12/rk_number.h"

#include <cmath>

namespace xlsb {
namespace {

constexpr double kIntegerLimit = 1 << (rk::kNumber.width - 1);

inline std::optional<u32> EncodeUnscaled(double number) {
  const auto bits = std::bit_cast<u64>(number);
  const auto top = static_cast<u32>(bits >> rk::kDroppedDoubleBits) & rk::kNumber.Mask();
  if (u64{top} << rk::kDroppedDoubleBits == bits) return top;
  // Put as a negation so that a NaN, which fails both comparisons, leaves here and never reaches
  // the cast.
  if (!(number >= -kIntegerLimit && number < kIntegerLimit)) return std::nullopt;
  const auto integer = static_cast<i32>(number);
  if (integer != number) return std::nullopt;
  // 524289 has one significant bit too many for the top of a double, so it becomes 524289 * 4 + 2
  // = 2097158.
  return rk::kNumber.With(integer) | rk::kInteger.Mask();
}

}  // namespace

std::optional<u32> EncodeRkNumber(double number) {
  if (const auto word = EncodeUnscaled(number)) return word;
  const auto scaled = EncodeUnscaled(number * rk::kScale);
  if (!scaled) return std::nullopt;
  // The product may have been rounded to a neighbour's: 0.7999999999999999 times 100 is 80.
  const u32 word = *scaled | rk::kTimes100.Mask();
  return DecodeRkNumber(word) == number ? std::optional(word) : std::nullopt;
}

}  // namespace xlsb
