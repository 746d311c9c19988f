#pragma once

#include <array>
#include <compare>
#include <optional>

#include "platform/types.h"

/// Laid out as files store it.
struct GUID {
  u32 data1 = 0;
  u16 data2 = 0;
  u16 data3 = 0;
  std::array<u8, 8> data4{};

  friend auto operator<=>(const GUID&, const GUID&) = default;
};

/// "8C4B5A0C-E6B0-49AF-B6E1-19AC059C9E36"_guid
consteval GUID operator""_guid(const char* text, size_t /*length*/) {
  const auto hex = [&text](int digits) {
    if (*text == '-') ++text;
    u32 value = 0;
    for (; digits > 0; --digits, ++text) {
      value = value * 16 + (*text <= '9' ? *text - '0' : *text - 'A' + 10);
    }
    return value;
  };
  GUID guid{hex(8), static_cast<u16>(hex(4)), static_cast<u16>(hex(4))};
  for (auto& byte : guid.data4) byte = static_cast<u8>(hex(2));
  return guid;
}

GUID NewGuid();

/// In braces and upper case.
WStr GuidToText(const GUID& guid);

/// Takes either case, with or without braces.
std::optional<GUID> ParseGuid(WStrView text);
