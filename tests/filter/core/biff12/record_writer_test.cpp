#include "filter/core/biff12/record_writer.h"

#include <gtest/gtest.h>

#include "filter/core/biff12/field_cursor.h"
#include "tests/support/records.h"

namespace test {
namespace {

TEST(RecordWriter, WritesHeadersAndStrings) {
  const auto sink = CreateMemoryStream();
  xlsb::KXlsbRecordWriter out(*sink);
  out.BeginRecord(BrtCellRk).U32(7);
  out.WriteEmptyRecord(BrtWsProp);
  out.BeginRecord(BrtCellSt).WriteXLWideString(u"").WriteXLNullableWideString(u"");
  out.WriteU16WString(u"a").Zeros(188).EndRecord();
  out.Finish();

  EXPECT_EQ(ReadAll(*sink),
            Record{}.Raw("93 01 00  06 c8 01 00000000 ffffffff 0100 6100").Zeros(188).body);
}

TEST(FieldCursor, NeverReadsPastTheEnd) {
  const struct {
    const char* bytes;
    WStrView text;
    size_t left;
    bool overran;
  } cases[] = {
      {"ffffffff 01", u"", 1, false},
      {"03000000 6100 0000 6200 01", u"a", 1, false},
      {"feffffff 6100 62", u"ab", 0, true},
      {"010000", u"", 0, true},
  };
  for (const auto& expected : cases) {
    const auto bytes = Hex(expected.bytes);
    xlsb::FieldCursor fields(bytes);
    EXPECT_EQ(fields.ReadXLWideString(), expected.text) << expected.bytes;
    EXPECT_EQ(fields.Left(), expected.left) << expected.bytes;
    EXPECT_EQ(fields.Overran(), expected.overran) << expected.bytes;
  }
}

}  // namespace
}  // namespace test
