#pragma once

class WorksheetPart;
struct PrintSettings;

namespace xlsb {

class KXlsbRecordWriter;

/// Print options, margins, page setup, header and footer, page breaks.
void WriteSheetPrintSettings(KXlsbRecordWriter& out, const PrintSettings& settings,
                             WorksheetPart& part);

/// The same records, in the order that a custom view has them; with `withoutEmptyTexts`, no
/// header and footer where they are empty.
void WriteCustomViewPrintSettings(KXlsbRecordWriter& out, const PrintSettings& settings,
                                  WorksheetPart& part, bool withoutEmptyTexts);

}  // namespace xlsb
