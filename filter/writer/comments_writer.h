#pragma once

namespace xlsb {

class KXlsbWriterEnv;

/// Writes a comments part for each sheet that has comments. Their fonts are entered in the save's
/// style tables, so this comes before the styles part.
void WriteCommentsParts(KXlsbWriterEnv& env);

}  // namespace xlsb
