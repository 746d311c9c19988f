#pragma once

namespace xlsb {

class KXlsbWriteDrawingHelper;
class KXmlWriter;

/// Declares the prefixes that shapes rely on, on the root element that `writer` has open.
void DeclareDrawingNamespaces(KXmlWriter& writer);

/// Writes the shapes of the helper's sheet into its current part. Their charts and web extensions
/// have been written, and the helper has its callback.
void WriteDrawingPart(KXlsbWriteDrawingHelper& helper);

/// Writes the ink, SmartArt and control parts that the shapes have queued.
void PersistQueuedParts(KXlsbWriteDrawingHelper& helper);

}  // namespace xlsb
