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

/// Lends its content in blocks of the sizes given, again and again, into one buffer that it
/// overwrites with each block, as a package's stream reuses its blocks: whatever the reader still
/// points into after the next block is garbage.
class ReusingLender : public Implements<IStream, ILendingStream> {
 public:
  ReusingLender(Bytes content, std::vector<size_t> blockSizes)
      : content_(std::move(content)), blockSizes_(std::move(blockSizes)) {}

  HRESULT Lend(size_t most, ByteView& lent) override {
    const auto size =
        std::min({most, blockSizes_[blocks_++ % blockSizes_.size()], content_.size() - position_});
    block_.assign(size + 16, 0xEE);
    std::copy_n(content_.begin() + position_, size, block_.begin());
    lent = ByteView(block_).first(size);
    position_ += size;
    return S_OK;
  }

  HRESULT Read(std::span<u8> /*buffer*/, size_t& read) override {
    read = 0;
    return E_NOTIMPL;
  }
  HRESULT Write(ByteView /*bytes*/, size_t& written) override {
    written = 0;
    return E_NOTIMPL;
  }
  HRESULT Seek(u64 position) override {
    if (position != 0) return E_NOTIMPL;
    position_ = 0;
    return S_OK;
  }
  HRESULT SetSize(u64 /*size*/) override { return E_NOTIMPL; }
  HRESULT Commit() override { return S_OK; }
  u64 Position() const override { return position_; }
  u64 Size() const override { return content_.size(); }

 private:
  Bytes content_;
  std::vector<size_t> blockSizes_;
  size_t blocks_ = 0;
  size_t position_ = 0;
  Bytes block_;
};

Records ReadRecords(IStream& stream, IProgressCallback* progress = nullptr) {
  KXlsbRecordReader reader(progress);
  reader.Attach(stream);
  Records records;
  for (auto expected = reader.PeekType(); reader.Next();) {
    EXPECT_EQ(reader.Type(), expected);
    // Looking ahead comes first here because it must leave the current body alone.
    expected = reader.PeekType();
    records.push_back(Record{reader.Type()}.Raw(reader.Data()));
  }
  return records;
}

Records ReadRecords(Bytes bytes, IProgressCallback* progress = nullptr) {
  return ReadRecords(*CreateMemoryStream(std::move(bytes)), progress);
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

// Blocks that end inside a header, inside a body, just after a record, and a body longer than many
// blocks; the look ahead of ReadRecords must keep the current body whole across each.
TEST(RecordReader, ReadsRecordsWhereALendingStreamHoldsThem) {
  Records records;
  for (u32 i = 0; i < 3'000; ++i) records.push_back(Record{BrtCellRk}.U32(i).Zeros(i % 5));
  records[100].Zeros(200).U8(1);
  records[2000].Zeros(5'000).U8(2);
  records.push_back(Record{BrtFmlaString}.U32(7));  // Two bytes of type.
  const auto bytes = Serialize(records);

  const std::vector<size_t> patterns[] = {{1}, {2, 3, 5, 7}, {9, 1000, 13}, {300, 4096}, {1 << 20}};
  for (const auto& blockSizes : patterns) {
    ByteCount progress;
    const auto stream = MakeCom<ReusingLender>(bytes, blockSizes);
    EXPECT_TRUE(ReadRecords(*stream, &progress) == records) << blockSizes.front();
    EXPECT_EQ(progress.total, bytes.size());
  }
  for (const char* cut : {"93 01", "05 03 aa bb", "93 01 ff ff ff 7f"}) {
    const auto stream = MakeCom<ReusingLender>(Hex(cut), std::vector<size_t>{1});
    EXPECT_EQ(ResultOf([&] { ReadRecords(*stream); }), kDamagedPart) << cut;
  }
}

}  // namespace
}  // namespace test
