// The parts of a custom ribbon, and their images.
#pragma once

class SpreadsheetDocument;

namespace xlsb {

class KXlsbImportContext;
class KXlsbWriterEnv;

/// The bytes of the images arrive with the other media, at the end of the open.
void ReadCustomUi(SpreadsheetDocument& document, KXlsbImportContext& context);

void WriteCustomUiImages(const KXlsbWriterEnv& env);

}  // namespace xlsb
