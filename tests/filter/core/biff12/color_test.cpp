/*
 * Checks the eight-byte colour field in both directions, from hex to XlsbColor and back. The two
 * tables differ on purpose: decoding accepts forms that encoding does not produce, such as an
 * unused index byte of ff.
 */
#include "filter/core/biff12/color.h"

#include <gtest/gtest.h>

#include "host/workbook/book.h"
#include "sdk/styles.h"
#include "tests/support/records.h"

namespace test {
namespace {

using namespace xlsb;

XlsbColor Decode(std::string_view hex, ColorKind automatic = ColorKind::Automatic) {
  const Bytes bytes = Hex(hex);
  FieldCursor fields(bytes);
  return DecodeBrtColor(fields, automatic);
}

// The first byte holds the kind above its lowest bit: 03 is indexed, 05 RGB, 07 a theme colour.
// Indexes 40 and 50 give no colour, 41 is automatic, and theme index 0c falls back to 0.
TEST(Color, DecodesEachKind) {
  const std::pair<const char*, XlsbColor> cases[] = {
      {"01 00 0000 00000000", XlsbColor::Automatic()},
      {"03 3f ff7f 00000000", XlsbColor::Indexed(63)},
      {"03 40 0000 000000ff", {}},
      {"03 41 0000 ffffffff", XlsbColor::Automatic()},
      {"03 4f 0000 00000000", XlsbColor::Indexed(79)},
      {"03 50 0000 00000000", {}},
      {"05 ff 0000 11223300", XlsbColor::Rgb(0x112233)},
      {"07 04 0180 00000000", XlsbColor::Theme(4, -1)},
      {"07 0c 0000 00000000", XlsbColor::Theme(0)},
      {"09 00 0000 00000000", XlsbColor::Automatic()},
  };
  for (const auto& [hex, color] : cases) EXPECT_EQ(Decode(hex), color) << hex;
  EXPECT_EQ(Decode("01 00 0000 00000000", ColorKind::None), XlsbColor{});
}

// Tints are scaled by 32767 and cut towards zero: -0.25 gives -8191, stored as 01 e0.
TEST(Color, EncodesEachKindWithTheRgbThatItShows) {
  const host::Book book;
  const auto& styles = book.Get<IStyles>();
  const std::tuple<XlsbColor, WithRgb, const char*> cases[] = {
      {XlsbColor::Rgb(0x112233), WithRgb::No, "05 00 0000 112233ff"},
      {XlsbColor::Indexed(10), WithRgb::No, "02 0a 0000 00000000"},
      {XlsbColor::Indexed(10), WithRgb::Yes, "03 0a 0000 ff0000ff"},
      {XlsbColor::Theme(0, -0.25), WithRgb::No, "07 00 01e0 bfbfbfff"},
      {XlsbColor::Theme(7, 0.8), WithRgb::No, "07 07 6566 fff2ccff"},
      {XlsbColor::Automatic(), WithRgb::Yes, "02 41 0000 00000000"},
      {{}, WithRgb::Yes, "00 00 0000 00000000"},
  };
  for (const auto& [color, withRgb, hex] : cases) {
    // Passing the expected text through Hex and ToHex drops its spaces.
    EXPECT_EQ(ToHex(EncodeColor(color, styles, withRgb)), ToHex(Hex(hex)));
  }
}

}  // namespace
}  // namespace test
