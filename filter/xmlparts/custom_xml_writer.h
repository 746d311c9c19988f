#pragma once

namespace xlsb {

class KXlsbWriterEnv;

/// Writes the items of the host's store, and one more for its extension objects.
void WriteCustomXmlParts(const KXlsbWriterEnv& env);

}  // namespace xlsb
