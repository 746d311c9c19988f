// The rows of the function catalogue. Look them up through catalogue.h.
#pragma once

#include "sdk/token.h"

namespace xlsb {

inline constexpr u16 kNoHostId = 0;

/// The `maxArguments` of a number that stands for no function of its own.
inline constexpr i16 kUndefined = -1;

struct FtabEntry {
  u16 number;
  WStrView name;
  u8 minArguments;
  i16 maxArguments;
  OperandClass returnClass;
  u16 hostId;
  bool isVolatile = false;
};

/// A command always states its argument count, yields a value and is not volatile.
struct CetabEntry {
  u16 number;
  WStrView name;
  u16 hostId = kNoHostId;
};

template <class Entry, size_t N>
constexpr bool IsNumberedInOrder(const Entry (&table)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i].number != i) return false;
  }
  return true;
}

std::span<const FtabEntry> FunctionTable();
std::span<const CetabEntry> CommandTable();

}  // namespace xlsb
