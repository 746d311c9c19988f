#include "filter/core/biff12/record_reader.h"

#include <gtest/gtest.h>

#include "sdk/progress.h"
#include "sdk/results.h"
#include "tests/support/records.h"

namespace test {
namespace {

using xlsb::KXlsbRecordReader;

struct ByteCount final : IProgressCallback {
  void Advance(u64 bytes) override { total += bytes; }
  u64 total = 0;
};

Records ReadRecords(Bytes bytes, IProgressCallback* progress = nullptr) {
  KXlsbRecordReader reader(progress);
  reader.Attach(*CreateMemoryStream(std::move(bytes)));
  Records records;
  for (auto expected = reader.PeekType(); reader.Next();) {
    EXPECT_EQ(reader.Type(), expected);
    // Looking ahead comes first here because it must leave the current body alone.
    expected = reader.PeekType();
    records.push_back(Record{reader.Type()}.Raw(reader.Data()));
  }
  return records;
}

TEST(RecordReader, DecodesHeaders) {
  const std::pair<const char*, Records> cases[] = {
      {"", {}},
      {"07", {}},
      {"93 01 02 aa bb 07", {{147, Hex("aa bb")}}},
      {"93 81 02 aa bb", {{147, Hex("aa bb")}}},
      {"05 81 80 80 80 aa", {{5, Hex("aa")}}},
  };
  for (const auto& [bytes, records] : cases) EXPECT_EQ(ReadRecords(Hex(bytes)), records) << bytes;
}

TEST(RecordReader, ACutRecordIsADamagedPart) {
  for (const char* bytes : {"93 01", "05 81", "05 03 aa bb", "93 01 ff ff ff 7f"}) {
    EXPECT_EQ(ResultOf([&] { ReadRecords(Hex(bytes)); }), kDamagedPart) << bytes;
  }
}

TEST(RecordReader, ReadsAcrossBlocksAndReportsEveryByte) {
  Records records;
  for (u32 i = 0; i < 200'000; ++i) records.push_back(Record{BrtCellRk}.U32(i).Zeros(i % 3));
  records[1000].Zeros(700'000).U8(1);
  const auto bytes = Serialize(records);

  ByteCount progress;
  EXPECT_TRUE(ReadRecords(bytes, &progress) == records);
  EXPECT_EQ(progress.total, bytes.size());
}

TEST(RecordReader, LooksAtTheWholeRecordsBufferedAheadWithoutMoving) {
  KXlsbRecordReader reader;
  reader.Attach(*CreateMemoryStream(Hex("00 01 aa 07 01 bb 93 81 01 cc 05 03 dd")));
  ASSERT_TRUE(reader.Next());
  const auto visit = [&](std::optional<xlsb::RecordType> last) {
    Records seen;
    reader.VisitBuffered([&](xlsb::RecordType type, ByteView body) {
      seen.push_back(Record{type}.Raw(body));
      return type != last;
    });
    return seen;
  };
  // The last record is cut short.
  EXPECT_EQ(visit(std::nullopt), (Records{{7, Hex("bb")}, {147, Hex("cc")}}));
  EXPECT_EQ(visit(xlsb::BrtCellIsst), (Records{{7, Hex("bb")}}));
  EXPECT_EQ(Record{reader.Type()}.Raw(reader.Data()), (Record{0, Hex("aa")}));
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(Record{reader.Type()}.Raw(reader.Data()), (Record{7, Hex("bb")}));
}

}  // namespace
}  // namespace test
