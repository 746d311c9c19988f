#pragma once

#include "platform/types.h"

namespace host {

/// The name with every character replaced that may not stand where it does.
WStr ValidateSheetName(WStrView name);

}  // namespace host
