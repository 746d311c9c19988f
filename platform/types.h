// Short names for the fixed-width types that file formats are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i8 = std::int8_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;
using std::size_t;

using Bytes = std::vector<u8>;
using ByteView = std::span<const u8>;

using WStr = std::u16string;
using WStrView = std::u16string_view;

/// The bytes of a text as they lie in memory.
template <class Char>
ByteView AsBytes(std::basic_string_view<Char> text) {
  return {reinterpret_cast<const u8*>(text.data()), text.size() * sizeof(Char)};
}

template <class Char>
ByteView AsBytes(const std::basic_string<Char>& text) {
  return AsBytes(std::basic_string_view<Char>(text));
}

inline std::string_view AsChars(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
