/*
 * Collects small writes in a fixed buffer and passes them to a stream in order, with a thin XML
 * layer on top. Full buffers and large blocks both leave through WriteStreamChunked, which reports
 * a lasting failure as an exception. The XML methods share one flag: a start tag stays open for
 * attributes until content, a child or the end of the element closes it.
 */
#include "filter/xmlparts/buffered_stream.h"

#include <algorithm>

#include "platform/text.h"

namespace xlsb {
namespace {

constexpr size_t kChunkSize = 1'024'000;
constexpr int kMaxFailedAttempts = 20;

// Line breaks become character references because an XML parser turns a raw one in an attribute
// into a space, and a raw carriage return in text into a line feed.
constexpr auto XmlEscapeTable = [] {
  std::array<std::string_view, '>' + 1> entities{};
  entities['\n'] = "&#10;";
  entities['\r'] = "&#13;";
  entities['"'] = "&quot;";
  entities['&'] = "&amp;";
  entities['<'] = "&lt;";
  entities['>'] = "&gt;";
  return entities;
}();

}  // namespace

void ThrowDiskIoError(HRESULT code) { throw UbfException(code); }

void WriteStreamChunked(IStream& sink, ByteView bytes) {
  // Counts failures in a row, since a complete chunk resets the number. A block of up to 1,024,000
  // bytes gets no second try.
  const int allowedFailures = bytes.size() > kChunkSize ? kMaxFailedAttempts : 1;
  HRESULT result = S_OK;
  for (int failures = 0; !bytes.empty() && failures < allowedFailures;) {
    const auto chunk = bytes.first(std::min(bytes.size(), kChunkSize));
    size_t written = 0;
    result = sink.Write(chunk, written);
    // A short write counts as a failure even when the call succeeds, but the bytes it took are
    // skipped, so the next try resumes after them. A block of 2,500,000 bytes goes out as
    // 1,024,000 twice and then 452,000.
    failures = Succeeded(result) && written == chunk.size() ? 0 : failures + 1;
    bytes = bytes.subspan(std::min(written, chunk.size()));
  }
  if (Failed(result)) ThrowDiskIoError(result);
  // Reached when the last call reported success but took too few bytes, so there is no error code
  // to pass on.
  if (!bytes.empty()) ThrowDiskIoError(STG_E_ACCESSDENIED);
}

// Called only when `bytes` exceeds the free room, so the first Write fills the buffer exactly and
// Flush also proves that there is a sink. With 4000 bytes pending and 10,000 to write, 96 fill the
// buffer, 8192 go straight to the sink and 1712 stay pending.
void KBufferedStream::WriteThrough(ByteView bytes) {
  const auto room = buffer_.size() - pending_;
  Write(bytes.first(room));
  Flush();
  const auto rest = bytes.subspan(room);
  const auto tail = rest.size() % buffer_.size();
  WriteStreamChunked(*sink_, rest.first(rest.size() - tail));
  Write(rest.last(tail));
}

void KBufferedStream::Flush() {
  if (pending_ == 0) return;
  if (!sink_) ThrowDiskIoError(STG_E_WRITEFAULT);
  // The count is cleared before the write, so bytes whose write fails are not sent again by a
  // later Flush.
  WriteStreamChunked(*sink_, ByteView(buffer_).first(std::exchange(pending_, 0)));
}

void KBufferedStream::Commit() {
  Flush();
  // Without a sink this succeeds, provided that nothing was pending; otherwise Flush has already
  // thrown.
  const auto result = sink_ ? sink_->Commit() : S_OK;
  if (Failed(result)) ThrowDiskIoError(result);
}

void KBufferedStream::SetSink(ComPtr<IStream> sink) {
  Flush();
  sink_ = std::move(sink);
}

void KBufferedStream::Abandon() {
  pending_ = 0;
  sink_ = nullptr;
}

void KBufferedStream::CloseStartTag() {
  if (std::exchange(startTagOpen_, false)) Put('>');
}

void KBufferedStream::StartElement(std::string_view name) {
  CloseStartTag();
  Put('<');
  WriteChars(name);
  startTagOpen_ = true;
}

void KBufferedStream::EndElement(std::string_view name) {
  // A tag that is still open means an element without content, which closes itself and needs no
  // name.
  if (std::exchange(startTagOpen_, false)) return WriteChars("/>");
  WriteChars("</");
  WriteChars(name);
  Put('>');
}

void KBufferedStream::BeginAttribute(std::string_view name) {
  Put(' ');
  WriteChars(name);
  WriteChars("=\"");
}

void KBufferedStream::WriteAttribute(std::string_view name, std::string_view value) {
  BeginAttribute(name);
  WriteEscaped(value);
  Put('"');
}

void KBufferedStream::WriteRawAttribute(std::string_view name, std::string_view escapedValue) {
  BeginAttribute(name);
  WriteChars(escapedValue);
  Put('"');
}

void KBufferedStream::WriteEscapedText(std::string_view text) {
  // Even empty text closes the start tag, so the element then gets a separate end tag.
  CloseStartTag();
  WriteEscaped(text);
}

void KBufferedStream::WriteRaw(std::string_view markup) {
  CloseStartTag();
  WriteChars(markup);
}

void KBufferedStream::WriteEscaped(std::string_view text) {
  for (const u8 byte : AsBytes(text)) {
    // Bytes beyond the table, including those of multi-byte UTF-8 characters, pass through
    // unchanged.
    if (byte < XmlEscapeTable.size() && !XmlEscapeTable[byte].empty()) {
      WriteChars(XmlEscapeTable[byte]);
    } else if (byte < ' ' && byte != '\t') {
      WriteEscapedControl(byte);
    } else {
      Put(byte);
    }
  }
}

// XML 1.0 does not allow these characters even as references, so byte 1 is spelled out as _x0001_.
void KBufferedStream::WriteEscapedControl(u8 byte) {
  WriteChars("_x");
  WriteChars(ToUtf8(HexToText(byte, 4)));
  Put('_');
}

}  // namespace xlsb
