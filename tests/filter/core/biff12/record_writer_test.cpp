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

// Small bodies of every size, past the end of the writer's buffer many times over, with headers of
// one and of several groups between them, a body whose size takes three groups, and records that
// were begun and never ended.
TEST(RecordWriter, WritesBodiesOfEverySizeAcrossItsBuffer) {
  Records records;
  for (u32 i = 0; i < 12'000; ++i) {
    Record record{i % 97 == 0 ? BrtWsFmtInfoEx14 : BrtCellRk};
    for (u32 byte = 0; byte < (i % 7 == 0 ? 200 : i % 21); ++byte) record.U8((i + byte) & 0xFF);
    records.push_back(record);
  }
  records[5000].Zeros(100'000).U8(1);
  const auto sink = CreateMemoryStream();
  xlsb::KXlsbRecordWriter out(*sink);
  for (size_t i = 0; i < records.size(); ++i) {
    if (i % 1000 == 0) out.BeginRecord(BrtCellRk).Zeros(i % 3000);
    const auto& record = records[i];
    out.BeginRecord(static_cast<xlsb::RecordType>(record.type)).Write(record.body).EndRecord();
  }
  out.BeginRecord(BrtCellRk).U32(1);
  out.Finish();

  EXPECT_TRUE(ReadAll(*sink) == Serialize(records));
}

// A record written whole, among records written field by field and past the writer's buffer, with
// a type of one group and of two; and refused while another record is begun.
TEST(RecordWriter, WritesAShortRecordWhole) {
  const std::array<u8, 12> body = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Records records;
  const auto sink = CreateMemoryStream();
  xlsb::KXlsbRecordWriter out(*sink);
  for (u32 i = 0; i < 12'000; ++i) {
    const auto type = i % 5 == 0 ? BrtWsFmtInfoEx14 : BrtCellRk;
    records.push_back(Record{type}.Raw("01 02 03 04 05 06 07 08 09 0a 0b 0c"));
    if (i % 3 == 0) {
      out.BeginRecord(type).Write(body).EndRecord();
    } else {
      out.WriteShortRecord(type, body);
    }
  }
  out.BeginRecord(BrtCellRk).U32(1);
  EXPECT_EQ(ResultOf([&] { out.WriteShortRecord(BrtCellRk, body); }), E_UNEXPECTED);
  out.Finish();

  EXPECT_TRUE(ReadAll(*sink) == Serialize(records));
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
