#pragma once

#include <cstring>
#include <optional>

#include "platform/guid.h"
#include "sdk/range.h"

namespace xlsb {

/// Collects fields in the layout that FieldCursor reads. Calls chain, and give `Self`.
/// An integer field takes a number, a bool or an enumerator.
template <class Self>
class BasicFieldWriter {
 public:
  Self& U8(auto value) { return Field(static_cast<u8>(value)); }
  Self& U16(auto value) { return Field(static_cast<u16>(value)); }
  Self& U32(auto value) { return Field(static_cast<u32>(value)); }
  Self& U64(auto value) { return Field(static_cast<u64>(value)); }
  Self& I16(auto value) { return Field(static_cast<i16>(value)); }
  Self& I32(auto value) { return Field(static_cast<i32>(value)); }
  Self& F64(double value) { return Field(value); }
  Self& Guid(const GUID& value) { return Field(value); }

  Self& Rfx(const CellRange& range) {
    return I32(range.firstRow).I32(range.lastRow).I32(range.firstColumn).I32(range.lastColumn);
  }

  /// A count and that many RfX.
  Self& Ranges(std::span<const CellRange> ranges) {
    // A list may be very long, as a selection of many ranges is: room for it at once, and for the
    // longest size that a record's header can take, so that the buffer is not doubled around it.
    Reserve(sizeof(u32) + ranges.size() * 4 * sizeof(i32) + kLongestHeader);
    U32(ranges.size());
    for (const auto& range : ranges) Rfx(range);
    return Chain();
  }

  Self& Zeros(size_t count) {
    if (count > 0) std::memset(Extend(count), 0, count);
    return Chain();
  }

  Self& Write(ByteView bytes) {
    if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
    return Chain();
  }

  Self& WriteU32Blob(ByteView bytes) { return U32(bytes.size()).Write(bytes); }

  /// With a 16-bit count, to which the text is cut.
  Self& WriteU16WString(WStrView text) {
    text = text.substr(0, kLongestShortString);
    return U16(text.size()).Write(AsBytes(text));
  }

  Self& WriteXLWideString(WStrView text) { return U32(text.size()).Write(AsBytes(text)); }

  /// An empty text is written as absent.
  Self& WriteXLNullableWideString(WStrView text) {
    return text.empty() ? I32(-1) : WriteXLWideString(text);
  }

  /// None is written as absent, and an empty text stays apart from it.
  Self& WriteXLOptionalWideString(const std::optional<WStr>& text) {
    return text ? WriteXLWideString(*text) : I32(-1);
  }

  ByteView Written() const { return {bytes_.data() + start_, size_ - start_}; }
  std::span<u8> Editable() { return {bytes_.data() + start_, size_ - start_}; }
  void Clear() { size_ = start_; }

 protected:
  void Reserve(size_t count) {
    if (size_ + count > bytes_.size()) bytes_.resize(size_ + count);
  }

  u8* Extend(size_t count) {
    size_ += count;
    if (size_ > bytes_.size()) [[unlikely]] {
      bytes_.resize(2 * size_);
    }
    return bytes_.data() + (size_ - count);
  }

  // A record writer keeps the records that it ended ahead of the fields, which begin at `start_`.
  Bytes bytes_;
  size_t size_ = 0;
  size_t start_ = 0;

 private:
  static constexpr size_t kLongestShortString = 0xFFFE;
  static constexpr size_t kLongestHeader = 6;

  Self& Chain() { return static_cast<Self&>(*this); }

  template <class T>
  Self& Field(const T& value) {
    std::memcpy(Extend(sizeof value), &value, sizeof value);
    return Chain();
  }
};

/// Fields that are not a record of their own, such as the tokens of a formula.
class FieldWriter final : public BasicFieldWriter<FieldWriter> {};

}  // namespace xlsb
