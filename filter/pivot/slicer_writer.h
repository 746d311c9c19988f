// A slicer cache whose source is not saved is left out, and so are its slicers.
#pragma once

#include "filter/writer/sheet/sheet_target.h"

namespace xlsb {

/// Writes a part for each slicer cache. Runs after WritePivotCacheParts.
void WriteSlicerCaches(KXlsbWriterEnv& env);

/// Writes the sheet's slicers part, when it has any.
void WriteSheetSlicers(const SheetTarget& target);

/// Writes the records by which the sheet refers to that part.
void WriteSlicerList(const SheetTarget& target);

}  // namespace xlsb
