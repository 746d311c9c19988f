#pragma once

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/guid.h"

static_assert(std::endian::native == std::endian::little, "fields are copied as they are stored");

/// Reads little-endian fields in order. This is the only way to bytes from a file.
///
/// It never reads past the end: a number that is not wholly there is 0, a block is cut, and Overran
/// tells. It is a view, cheap to copy; a copy reads on without moving the original.
class ByteCursor {
 public:
  ByteCursor() = default;
  explicit ByteCursor(ByteView bytes) : next_(bytes.data()), end_(next_ + bytes.size()) {}

  size_t Left() const { return static_cast<size_t>(end_ - next_); }
  bool AtEnd() const { return next_ == end_; }
  bool Overran() const { return overran_; }

  u8 U8() { return Field<u8>(); }
  u16 U16() { return Field<u16>(); }
  u32 U32() { return Field<u32>(); }
  u64 U64() { return Field<u64>(); }
  i16 I16() { return Field<i16>(); }
  i32 I32() { return Field<i32>(); }
  double F64() { return Field<double>(); }
  GUID Guid() { return Field<GUID>(); }

  /// A 32-bit count of items that follow, cut to as many as the bytes left can hold.
  u32 Count(size_t smallestItemSize) {
    const size_t count = U32();
    return static_cast<u32>(std::min(count, Left() / smallestItemSize));
  }

  /// The view lasts as long as the bytes do.
  ByteView Take(size_t size) {
    overran_ |= size > Left();
    const ByteView bytes(next_, std::min(size, Left()));
    next_ += bytes.size();
    return bytes;
  }

  ByteView Rest() { return Take(Left()); }
  void Skip(size_t size) { Take(size); }

 private:
  template <class T>
  T Field() {
    T value{};
    if (Left() >= sizeof value) [[likely]] {
      std::memcpy(&value, next_, sizeof value);
      next_ += sizeof value;
    } else {
      next_ = end_;
      overran_ = true;
    }
    return value;
  }

  const u8* next_ = nullptr;
  const u8* end_ = nullptr;
  bool overran_ = false;
};
