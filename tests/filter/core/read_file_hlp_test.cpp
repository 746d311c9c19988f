/*
 * Drives ReadFileHlp on its own, without the request around it. The helper turns a path, a storage
 * or a stream into a document and tells by GetTempPath which file it reads, if any. One opener is
 * used several times, and each new open replaces what the last one held.
 */
#include "filter/core/read_file_hlp.h"

#include "tests/filter/core/request_fixture.h"

namespace test {
namespace {

class PackageOpener : public RequestTest {
 protected:
  static bool HasWorkbook(const xlsx_tools::ReadFileHlp& opener) {
    const auto document = opener.OpenDocument();
    return document && document->GetWorkbookPart();
  }
};

TEST_F(PackageOpener, DeletesItsCopyButNeverTheSource) {
  FileWith(PlainPackage());
  xlsx_tools::ReadFileHlp opener;
  // The storage has a package, so that is copied to a file and read in place of the one at the
  // path.
  opener.OpenFile(path_, StorageWith(u"package", PlainPackage()).Get(), nullptr);
  const auto copy = opener.GetTempPath();
  EXPECT_NE(copy, path_);
  EXPECT_TRUE(HasWorkbook(opener));

  // An empty storage has no package, so the path itself is read. GetTempPath then names the
  // source, which Close must not delete as it would a copy.
  opener.OpenFile(path_, StgCreateDocfile().Get(), nullptr);
  EXPECT_FALSE(FileExists(copy));
  EXPECT_EQ(opener.GetTempPath(), path_);
  opener.Close();
  EXPECT_TRUE(FileExists(path_));
}

TEST_F(PackageOpener, LeavesThePositionOfAStreamAlone) {
  const auto stream = CreateMemoryStream(PlainPackage());
  // Neither the start nor the end, so a stream that was merely rewound would be noticed.
  ASSERT_EQ(stream->Seek(3), S_OK);
  xlsx_tools::ReadFileHlp opener;
  opener.OpenStream(*stream, nullptr);
  EXPECT_TRUE(HasWorkbook(opener));
  EXPECT_EQ(stream->Position(), 3u);
}

TEST_F(PackageOpener, DecryptsToAFileOrInMemoryAsTheHostWishes) {
  EncryptedFile(u"secret");
  const host::Book book;
  const auto sink = MakeCom<RecordingSink>(application_, book);
  xlsx_tools::ReadFileHlp opener;
  EXPECT_EQ(ResultOf([&] { opener.OpenFile(path_, nullptr, sink.Get()); }), kPasswordRequired);
  // After a failed decryption no path may be left that looks like a readable package.
  EXPECT_TRUE(opener.GetTempPath().empty());

  user_.password = u"secret";
  for (const bool inMemory : {false, true}) {
    sink->answers[FilterEvent::DecryptInMemory] = [&](VARIANT* answer) {
      *answer = inMemory;
      return S_OK;
    };
    opener.OpenFile(path_, nullptr, sink.Get());
    EXPECT_TRUE(HasWorkbook(opener));
    // Decrypted in memory there is no file to name, so the path is empty exactly in that case.
    EXPECT_EQ(opener.GetTempPath().empty(), inMemory);
  }
}

}  // namespace
}  // namespace test
