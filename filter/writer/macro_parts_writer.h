// The parts that hold a book's macros and toolbars. A book without one gets no part for it.
#pragma once

namespace xlsb {

class KXlsbWriterEnv;

void WriteVbaProject(const KXlsbWriterEnv& env);
void WriteControlProject(const KXlsbWriterEnv& env);
void WriteCommandBars(const KXlsbWriterEnv& env);

}  // namespace xlsb
