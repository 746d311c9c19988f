// A constant table between two numberings, which serves both directions:
//
//   constexpr auto kUnderlines = MakeMapping<u8, Underline>({{1, Underline::Single}, ...});
//
//   kUnderlines.Forward(uls).value_or(Underline::None);
//   kUnderlines.Backward(font.underline).value_or(0);
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "platform/types.h"

/// Where a value stands twice, the first row holds.
template <class From, class To, size_t N>
struct Mapping {
  std::array<std::pair<From, To>, N> rows;

  constexpr std::optional<To> Forward(const From& key) const {
    for (const auto& row : rows) {
      if (row.first == key) return row.second;
    }
    return std::nullopt;
  }

  constexpr std::optional<From> Backward(const To& key) const {
    for (const auto& row : rows) {
      if (row.second == key) return row.first;
    }
    return std::nullopt;
  }
};

template <class From, class To, size_t N>
constexpr Mapping<From, To, N> MakeMapping(const std::pair<From, To> (&rows)[N]) {
  return {std::to_array(rows)};
}

/// An enumerator that a file stores as its value. One beyond `last` gives the first.
template <class Enum>
constexpr Enum EnumeratorUpTo(Enum last, u32 stored) {
  return stored <= static_cast<u32>(last) ? static_cast<Enum>(stored) : Enum{};
}
