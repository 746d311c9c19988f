/*
 * Checks conversions of text, numbers and dates at the edges where input must be dropped, refused
 * or rounded.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/date_time.h"

namespace test {
namespace {

TEST(Text, Utf8DropsWhatXmlCannotHold) {
  EXPECT_EQ(ToUtf8(u"a\u00E9\u4E2D\U0001F600"), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  // Half a surrogate pair and U+FFFE are left out, and the rest is kept.
  EXPECT_EQ(ToUtf8(WStr{0xD800, u'A', 0xDC00, 0xFFFE}), "A");
  EXPECT_EQ(FromCodePage("\xD6\xD0", 936), u"\u4E2D");
}

TEST(Text, NumbersMustBeWholeAndFinite) {
  EXPECT_EQ(ParseInt(u" +12 "), 12);
  EXPECT_EQ(ParseDouble(u"-1.5e3"), -1500);
  for (const auto* text : {u"", u"1x", u"99999999999999999999"}) EXPECT_FALSE(ParseInt(text));
  for (const auto* text : {u"1,5", u"nan", u"inf", u"1e999"}) EXPECT_FALSE(ParseDouble(text));
}

TEST(DateTime, ConvertsBothWays) {
  // The fraction counts forward from its day even below zero: -1.25 is day -1, 29 December 1899,
  // at 6:00.
  const std::pair<double, DateTime> cases[] = {
      {45292.75, {2024, 1, 1, 18, 0, 0}},
      {-1.25, {1899, 12, 29, 6, 0, 0}},
  };
  for (const auto& [date, time] : cases) {
    EXPECT_EQ(ToOleDate(time), date);
    EXPECT_EQ(FromOleDate(date), time);
  }
  // This is 9 milliseconds short of midnight and rounds into the next day.
  EXPECT_EQ(FromOleDate(45291.9999999), (DateTime{2024, 1, 1}));
  EXPECT_FALSE(ToOleDate({2023, 2, 29}));
}

}  // namespace
}  // namespace test
