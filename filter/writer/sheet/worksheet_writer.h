#pragma once

namespace xlsb {

class KXlsbWriterEnv;

/// Writes the part of every sheet that has one, in book order, with the parts that hang off it.
void WriteWorksheetParts(KXlsbWriterEnv& env);

}  // namespace xlsb
