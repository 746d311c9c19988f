#pragma once

#include "filter/writer/sheet/sheet_target.h"

namespace xlsb {

/// The validations that the first version of the format can hold. A macro sheet has none.
void WriteDataValidations(const SheetTarget& target);

/// The others, whose formulas name a sheet, as future records.
void WriteExtendedDataValidations(const SheetTarget& target);

}  // namespace xlsb
