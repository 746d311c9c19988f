#pragma once

namespace xlsb {

class KXlsbWriterEnv;

/// Writes the extended and the core properties and, where the book has them, the custom properties
/// and a thumbnail that is a Windows metafile.
void WriteDocumentProperties(const KXlsbWriterEnv& env);

}  // namespace xlsb
