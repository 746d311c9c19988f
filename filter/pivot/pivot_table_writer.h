#pragma once

namespace xlsb {

class KXlsbWriterEnv;

/// Writes a part for every pivot table of every sheet. Runs after WritePivotCacheParts, and before
/// the sheets' own parts, whose views refer to the tables.
void WritePivotTableParts(KXlsbWriterEnv& env);

}  // namespace xlsb
