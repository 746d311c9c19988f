/*
 * Pins the exact 32-bit form chosen for a number, and that a number which would not come back
 * unchanged gets none.
 */
#include "filter/core/biff12/rk_number.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace test {
namespace {

using xlsb::DecodeRkNumber;
using xlsb::EncodeRkNumber;

// The order is double, integer, then each of them times 100: 0.01 is stored as the double 1 with
// the lowest bit set, though the integer 1 would fit too.
TEST(RkNumber, TakesTheFirstFormThatFits) {
  const std::pair<double, u32> cases[] = {
      {1.5, 0x3FF80000},
      {536870912, 0x41C00000},
      {1234567, 0x004B5A1E},
      {-1234567, 0xFFB4A5E6},
      {0.01, 0x3FF00001},
      {12345.67, 0x004B5A1F},
      {-12345.67, 0xFFB4A5E7},
      {std::numeric_limits<double>::infinity(), 0x7FF00000},
      // A large number whose low bits are clear.
      {3715891200, 0x41EBAF80},
  };
  for (const auto& [number, rk] : cases) {
    EXPECT_EQ(EncodeRkNumber(number), rk) << number;
    EXPECT_EQ(DecodeRkNumber(rk), number);
  }
}

TEST(RkNumber, NeverChangesANumber) {
  for (const double number : {1.0 / 3, 1e10, 536870913.0, 5368709.13, 0.7999999999999999}) {
    EXPECT_EQ(EncodeRkNumber(number), std::nullopt) << number;
  }
  // Times 100, such a neighbour can round to a whole number of cents, so rounding alone would
  // wrongly accept it.
  for (int cents = 1; cents < 20'000; ++cents) {
    const double neighbour = std::nextafter(cents / 100.0, 0.0);
    ASSERT_EQ(EncodeRkNumber(neighbour), std::nullopt) << cents;
  }
}

}  // namespace
}  // namespace test
