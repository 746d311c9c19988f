/*
 * Calls the module's exported functions directly and checks the registered file type, the result
 * code for each bad argument, and an import from an already decrypted source.
 */
#include "sdk/revision_file.h"
#include "tests/filter/core/request_fixture.h"

namespace test {
namespace {

using Exports = RequestTest;

TEST_F(Exports, RegisterTheFileType) {
  const auto& type = application_.Filter().Type();
  EXPECT_EQ(std::tuple(type.id, type.name, type.directions, type.media, type.pattern),
            std::tuple(0xFFF0000C, u"XLSB", 3u, 14u, u"*.xlsb"));
  EXPECT_EQ(type.description, u"Microsoft Excel Binary Workbook(*.xlsb)");
}

TEST_F(Exports, RefuseWhatIsMissingOrUnknown) {
  RecordedBook host(application_);
  auto* sink = host.sink.Get();
  auto stream = FilterMedium::OfStream(*CreateMemoryStream(PlainPackage()));
  EXPECT_EQ(filterpluginRegister(nullptr), E_INVALIDARG);
  EXPECT_EQ(filterpluginBuiltinImport(nullptr, sink, nullptr, &host.book), E_INVALIDARG);
  EXPECT_EQ(filterpluginBuiltinImport(nullptr, sink, &stream, nullptr), E_INVALIDARG);
  EXPECT_EQ(filterpluginBuiltinExport(nullptr, sink, &stream, nullptr), E_INVALIDARG);
  // A stream is turned down here with S_FALSE, while the last test passes a file and succeeds.
  EXPECT_EQ(importXlsbByDecrypted(sink, &stream, &host.book), S_FALSE);
  // None of the refusals so far has sent the sink an event.
  EXPECT_TRUE(sink->events.empty());
  EXPECT_EQ(filterpluginBuiltinImport(nullptr, nullptr, &stream, &host.book), E_FAIL);

  // A non-null start value shows whether the call writes to the pointer: an unknown class leaves
  // it as it was, while a known class without the requested interface sets it to null.
  void* object = this;
  EXPECT_EQ(CreateYQObject(GUID(), IUnknown::kIid, nullptr), E_INVALIDARG);
  EXPECT_EQ(CreateYQObject(GUID(), IUnknown::kIid, &object), E_NOTIMPL);
  EXPECT_EQ(object, this);
  EXPECT_EQ(CreateYQObject(IYQFileRW::kClassId, IStream::kIid, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
}

TEST_F(Exports, ADecryptedSourceIsReadWithoutAWordOnEncryption) {
  RecordedBook host(application_);
  auto file = FileWith(PlainPackage());
  EXPECT_EQ(importXlsbByDecrypted(host.sink.Get(), &file, &host.book), S_OK);
  // Checking the first event shows that nothing was reported before it.
  EXPECT_EQ(host.sink->events.front(), SeenEvent(0x1E, 0));
  EXPECT_TRUE(host.book.FindSheet(kSheetName));
}

}  // namespace
}  // namespace test
