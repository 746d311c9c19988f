/*
 * Decodes a protection hash from a complete record and from damaged ones, and checks that a
 * partial result is not usable.
 */
#include "filter/core/biff12/protection_hash.h"

#include <gtest/gtest.h>

#include "tests/support/records.h"

namespace test {
namespace {

IsoProtectionHash Decoded(ByteView bytes) {
  xlsb::FieldCursor fields(bytes);
  return xlsb::DecodeProtectionHash(fields, 1);
}

TEST(ProtectionHash, IsTakenWholeOrNotAtAll) {
  const auto whole = Record{}.U32(2).Raw("aa bb").U32(1).Raw("cc").Text(u"MD5").body;
  EXPECT_EQ(Decoded(whole).algorithm, u"MD5");
  // Tries each shorter prefix, from empty to one byte short.
  for (size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(Decoded(ByteView(whole).first(size)).IsUsable()) << size;
  }
  // The length claims 0xFFFFFFFF bytes where two follow.
  EXPECT_FALSE(Decoded(Hex("ffffffff aa bb")).IsUsable());
}

}  // namespace
}  // namespace test
