#pragma once

#include "filter/writer/sheet/sheet_target.h"

namespace xlsb {

/// The links of the sheet's cells. Each that leaves the book also gets a relationship.
void WriteHyperlinks(const SheetTarget& target);

}  // namespace xlsb
