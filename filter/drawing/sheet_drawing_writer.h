// A sheet's drawing and background picture: their parts, and the records that name them.
#pragma once

#include "filter/writer/sheet/sheet_target.h"

namespace xlsb {

/// Writes the drawing part and all that hangs off it, and leaves the shapes with a VML form in the
/// helper's list. A sheet that has no other shapes, and no twins of those, gets no drawing part.
void ExportDrawingPart(const SheetTarget& target);

void WriteDrawingRecord(const SheetTarget& target);
void WriteBackgroundPicture(const SheetTarget& target);

}  // namespace xlsb
