#pragma once

namespace xlsb {

class KXlsbWriterEnv;

/// Writes the definition, and the records, of every cache that a pivot table or a slicer uses. Runs
/// after the connections are written.
void WritePivotCacheParts(KXlsbWriterEnv& env);

}  // namespace xlsb
