#pragma once

class WorksheetPart;
struct PrintSettings;

namespace xlsb {

class KXlsbRecordWriter;

/// Print options, margins, page setup, header and footer, page breaks.
void WriteSheetPrintSettings(KXlsbRecordWriter& out, const PrintSettings& settings,
                             WorksheetPart& part);

/// The same records, in the order that a custom view has them.
void WriteCustomViewPrintSettings(KXlsbRecordWriter& out, const PrintSettings& settings,
                                  WorksheetPart& part);

}  // namespace xlsb
