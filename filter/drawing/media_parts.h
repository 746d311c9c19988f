// The bytes of pictures, which are read after the sheets and written after them.
#pragma once

#include "filter/drawing/read_helper.h"

namespace xlsb {

class KXlsbWriterEnv;

/// Fills each item from its part, and throws for one that is damaged. A link is not followed.
void ReadMediaParts(const MediaMap& items, const KXlsbImportContext& context);

/// Fills the image parts that the save has related.
void WriteWorkbookMediaParts(KXlsbWriterEnv& env);

}  // namespace xlsb
