/*
 * Checks how the XML writer escapes and formats what it is given, and how it and the chunked
 * stream write deal with a sink that takes less than it is offered. Content tests go through
 * Written, which collects the output in memory. Failure tests use NarrowSink, whose width decides
 * how many calls a block needs.
 */
#include "filter/xmlparts/xml_writer.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using xlsb::KXmlWriter;
using xlsb::UIntFormat;

/// Takes only so many bytes in each call.
class NarrowSink : public Implements<IStream> {
 public:
  explicit NarrowSink(size_t width) : width_(width) {}

  // A short write still returns S_OK, so a caller can notice it only by comparing the count in
  // written.
  HRESULT Write(ByteView bytes, size_t& written) override {
    written = std::min(bytes.size(), width_);
    taken_ += written;
    return S_OK;
  }

  HRESULT Read(std::span<u8>, size_t&) override { return E_NOTIMPL; }
  HRESULT Seek(u64) override { return E_NOTIMPL; }
  HRESULT SetSize(u64) override { return E_NOTIMPL; }
  HRESULT Commit() override { return S_OK; }
  u64 Position() const override { return taken_; }
  u64 Size() const override { return taken_; }

 private:
  size_t width_;
  u64 taken_ = 0;
};

// The document has to be ended before the sink is read, because the writer holds its output back
// until then.
std::string Written(const std::function<void(KXmlWriter&)>& writeContent) {
  const auto sink = CreateMemoryStream();
  KXmlWriter xml(*sink);
  xml.WriteElement(u"a", [&] { writeContent(xml); });
  xml.EndDocument();
  return std::string(AsChars(ReadAll(*sink)));
}

TEST(XmlWriter, EscapesTextOfAnyLength) {
  // The long run stands between short pieces, so text that was lost or moved when a buffer filled
  // up would show.
  const WStr filler(10'000, u'x');
  const auto markup = Written([&](KXmlWriter& xml) {
    xml.WriteAttr(u"v", u"<&\"'\t\n");
    xml.WriteText(u"\u0001\u00E9>");
    xml.WriteRaw(filler);
    xml.WriteStringA("\xD6\xD0");
  });
  // In the attribute the line feed becomes a reference while the tab stays. The control character
  // is spelt _x0001_, and the two bytes D6 D0 come out as one character of three bytes in UTF-8.
  EXPECT_EQ(markup, "<a v=\"&lt;&amp;&quot;'\t&#10;\">_x0001_\xC3\xA9&gt;" +
                        std::string(filler.size(), 'x') + "\xE4\xB8\xAD</a>");
}

TEST(XmlWriter, SpellsTypedAttributesAndSkipsDefaults) {
  // The double differs from its default by just 1e-10 and is skipped as equal. The color loses its
  // alpha byte, and the day 45292.5 is noon on 1 January 2024. Writing no raw bytes does not count
  // as content, so the element still closes with "/>".
  const auto markup = Written([](KXmlWriter& xml) {
    xml.WriteAttrInt(u"no", 5, 5);
    xml.WriteAttrDouble(u"no", 0.1, 0.1000000001);
    xml.WriteAttrBool(u"b", true, false);
    xml.WriteAttrFloat(u"f", 2.5F);
    xml.WriteAttrUInt(u"c", 0xFF00A0B0, UIntFormat::HashRgb);
    xml.WriteAttrDate(u"d", 45292.5);
    xml.WriteRawBytes("");
  });
  EXPECT_EQ(markup, R"(<a b="1" f="2.500000" c="#00A0B0" d="2024-01-01T12:00:00"/>)");
}

TEST(BufferedStream, RetriesAShortWriteOnlyOfALargeBlock) {
  const auto write = [](size_t size, size_t width) {
    return ResultOf([&] { xlsb::WriteStreamChunked(*MakeCom<NarrowSink>(width), Bytes(size)); });
  };
  // One byte is left over, yet a small block is not tried again.
  EXPECT_EQ(write(100, 99), STG_E_ACCESSDENIED);
  EXPECT_EQ(write(3'000'000, 500'000), S_OK);
  // Steps of 500,000 bytes finish the block in a few calls, but steps of 1,000 would take 3,000 of
  // them, and the write gives up.
  EXPECT_EQ(write(3'000'000, 1'000), STG_E_ACCESSDENIED);
}

TEST(XmlWriter, OnlyEndingTheDocumentWritesItOutAndTellsOfAFailure) {
  const auto sink = MakeCom<NarrowSink>(1);
  // This writer is destroyed without EndDocument, and nothing may reach the sink.
  KXmlWriter(*sink).StartDocument();
  EXPECT_EQ(sink->Size(), 0u);

  KXmlWriter xml(*sink);
  xml.StartDocument();
  // The sink takes one byte and reports success, so the exception shows that the writer checks the
  // count.
  EXPECT_THROW(xml.EndDocument(), UbfException);
}

}  // namespace
}  // namespace test
