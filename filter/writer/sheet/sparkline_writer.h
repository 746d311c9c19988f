#pragma once

#include "filter/writer/sheet/sheet_target.h"

namespace xlsb {

/// A block of future records. A group without sparklines is left out.
void WriteSparklineGroups(const SheetTarget& target);

}  // namespace xlsb
