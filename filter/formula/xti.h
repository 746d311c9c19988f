#pragma once

#include "sdk/token.h"

namespace xlsb {

/// An entry of BrtExternSheet: some sheets of a supporting link.
struct XtiEntry {
  u32 link = 0;
  SheetSpan sheets;

  auto operator<=>(const XtiEntry&) const = default;
};

inline constexpr size_t kXtiSize = 12;

/// The sheets of an entry that is for names.
inline constexpr SheetSpan kWholeBook{kBookScope, kBookScope};

}  // namespace xlsb
