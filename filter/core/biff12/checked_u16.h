#pragma once

#include <limits>

#include "platform/types.h"
#include "sdk/results.h"

namespace xlsb {

/// For an index or a count that a record has 16 bits for. Throws kLimitExceeded when it needs more.
inline u16 CheckedU16(size_t value) {
  if (value > std::numeric_limits<u16>::max()) Throw(kLimitExceeded);
  return static_cast<u16>(value);
}

}  // namespace xlsb
