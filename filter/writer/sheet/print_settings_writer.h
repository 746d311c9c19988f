#pragma once

class WorksheetPart;
struct AbsentPrintRecords;
struct PrintSettings;

namespace xlsb {

class KXlsbRecordWriter;

/// Print options, margins, page setup, header and footer, page breaks. Of those in `absent`, the
/// options and the margins are written only where they are no longer the defaults.
void WriteSheetPrintSettings(KXlsbRecordWriter& out, const PrintSettings& settings,
                             WorksheetPart& part, AbsentPrintRecords absent);

/// The same records, in the order that a custom view has them. Of those in `absent`, the margins
/// and the headers and footers are written only where they are no longer the defaults, and the
/// print options never: the view's own flags hold them.
void WriteCustomViewPrintSettings(KXlsbRecordWriter& out, const PrintSettings& settings,
                                  WorksheetPart& part, AbsentPrintRecords absent);

}  // namespace xlsb
