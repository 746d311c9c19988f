#pragma once

#include <array>
#include <cstring>

#include "platform/stream.h"

namespace xlsb {

[[noreturn]] void ThrowDiskIoError(HRESULT code);

/// Writes all of `bytes`, a large block in pieces that are tried again, or throws UbfException.
void WriteStreamChunked(IStream& sink, ByteView bytes);

/// The buffer between every part writer and its part's stream, with the lowest layer of XML.
///
/// A failed write throws UbfException. The destructor writes nothing, because it could not report a
/// failure: the owner calls Flush.
class KBufferedStream {
 public:
  explicit KBufferedStream(ComPtr<IStream> sink = nullptr) : sink_(std::move(sink)) {}

  void Write(ByteView bytes) {
    if (bytes.size() > buffer_.size() - pending_) return WriteThrough(bytes);
    if (!bytes.empty()) std::memcpy(buffer_.data() + pending_, bytes.data(), bytes.size());
    pending_ += bytes.size();
  }

  void Put(u8 byte) {
    if (pending_ == buffer_.size()) Flush();
    buffer_[pending_++] = byte;
  }

  /// Two bytes, then `bytes`.
  void Write(u8 first, u8 second, ByteView bytes) {
    if (bytes.size() + 2 > buffer_.size() - pending_) {
      Put(first);
      Put(second);
      return Write(bytes);
    }
    auto* out = buffer_.data() + pending_;
    out[0] = first;
    out[1] = second;
    const auto size = bytes.size();
    // Most bodies are a few words, which two fixed copies that overlap take without a call.
    if (size >= sizeof(u64) && size <= 2 * sizeof(u64)) {
      std::memcpy(out + 2, bytes.data(), sizeof(u64));
      std::memcpy(out + 2 + size - sizeof(u64), bytes.data() + size - sizeof(u64), sizeof(u64));
    } else if (size > 0) {
      std::memcpy(out + 2, bytes.data(), size);
    }
    pending_ += size + 2;
  }

  void Flush();

  /// Flushes, and commits the sink.
  void Commit();

  /// What is pending goes to the previous sink.
  void SetSink(ComPtr<IStream> sink);

  /// Drops what is pending, and the sink.
  void Abandon();

  // XML, all in UTF-8.

  void StartElement(std::string_view name);
  void EndElement(std::string_view name);
  void WriteAttribute(std::string_view name, std::string_view value);
  void WriteRawAttribute(std::string_view name, std::string_view escapedValue);
  void WriteEscapedText(std::string_view text);
  void WriteRaw(std::string_view markup);

 private:
  void WriteThrough(ByteView bytes);
  void WriteChars(std::string_view text) { Write(AsBytes(text)); }
  void CloseStartTag();
  void BeginAttribute(std::string_view name);
  void WriteEscaped(std::string_view text);
  void WriteEscapedControl(u8 byte);

  ComPtr<IStream> sink_;
  size_t pending_ = 0;
  bool startTagOpen_ = false;
  std::array<u8, 4096> buffer_;
};

}  // namespace xlsb
