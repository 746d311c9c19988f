// Which pivot tables and slicers a save writes. What refers to one that is not written must be left
// out too, or the file would not open.
#pragma once

#include "platform/types.h"

class IBook;
class ISheet;

namespace xlsb {

/// Whether the sheet has a slicer of that name whose cache and source are saved.
bool IsSlicerSaved(const ISheet& sheet, WStrView name);

/// Whether a chart's pivot source, such as "[Book.xlsb]Sheet1!PivotTable1", names a pivot table of
/// the book. The name of the file is not compared.
bool IsPivotSourceSaved(const IBook& book, WStrView source);

}  // namespace xlsb
