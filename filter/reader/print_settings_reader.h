#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "sdk/page_setup.h"

class WorksheetPart;

namespace xlsb {

class KXlsbRecordReader;

/// Collects the margins, print options, page setup, headers, footers and page breaks of a sheet or
/// of one of its custom views.
class KPrintSettingsReader {
 public:
  explicit KPrintSettingsReader(const KXlsbRecordReader& records) : records_(records) {}

  bool Offer();

  /// What was read so far. Other records also have a say in it.
  PrintSettings& Settings() { return settings_; }

  /// Which of the records that always stand for the settings were not there.
  AbsentPrintRecords Absent() const {
    return {.margins = !hasMargins_,
            .options = !settings_.options.flagsAsRead,
            .headersAndFooters = !hasHeadersAndFooters_};
  }

  /// Reads the part of the printer's own settings that the page setup names.
  void ReadPrinterSettings(const WorksheetPart& part);

 private:
  enum class BreakList { None, Rows, Columns };

  void OnBrtMargins(FieldCursor fields);
  void OnBrtPrintOptions(FieldCursor fields);
  void OnBrtPageSetup(FieldCursor fields);
  void OnBrtCsPageSetup(FieldCursor fields);
  void OnBrtBeginHeaderFooter(FieldCursor fields);
  void OnBrtBeginRwBrk(FieldCursor) { breakList_ = BreakList::Rows; }
  void OnBrtBeginColBrk(FieldCursor) { breakList_ = BreakList::Columns; }
  void OnBrtEndBrks(FieldCursor) { breakList_ = BreakList::None; }
  void OnBrtBrk(FieldCursor fields);

  PageSetupBlock& GetPageSetup();

  const KXlsbRecordReader& records_;
  PrintSettings settings_;
  std::optional<WStr> printerSettingsId_;
  bool hasMargins_ = false;
  bool hasHeadersAndFooters_ = false;
  BreakList breakList_ = BreakList::None;
};

}  // namespace xlsb
