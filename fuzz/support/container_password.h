#pragma once

#include "platform/types.h"

namespace fuzz {

/// Opens the encrypted seeds that are built in code, and most of the real ones.
inline constexpr WStrView kPassword = u"password";

}  // namespace fuzz
