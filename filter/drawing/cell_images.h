// The part that holds the pictures that lie in cells.
#pragma once

class WorkbookPart;

namespace xlsb {

class KXlsbImportContext;
class KXlsbWriterEnv;

/// The pictures' bytes come with those of the sheets, through the context's drawing helper.
void ReadCellImages(WorkbookPart& workbook, KXlsbImportContext& context);

/// A book without such pictures gets no part.
void WriteCellImages(KXlsbWriterEnv& env);

}  // namespace xlsb
