#pragma once

#include "platform/types.h"

class OpenXmlPart;
struct Table;

namespace xlsb {

class KXlsbWriterEnv;
struct SheetTarget;

/// Writes the whole part of one table. One whose source is not saved becomes a plain table.
void WriteTablePart(KXlsbWriterEnv& env, const Table& table, OpenXmlPart& part);

/// Writes the part of the sheet's cells that are bound to XML maps, when there are any. Throws
/// E_INVALIDARG for a cell off the grid.
void WriteSingleCellsPart(const SheetTarget& target);

}  // namespace xlsb
