#pragma once

#include <map>
#include <memory>

#include "filter/core/biff12/record_types.h"
#include "filter/reader/print_settings_reader.h"
#include "filter/reader/sheet_source.h"
#include "filter/reader/sheet_views_reader.h"
#include "sdk/custom_sheet_views.h"

namespace xlsb {

/// Reads a sheet's share of the custom views that the workbook part lists. Inside their block it
/// also takes the pane, selection, print and filter records, so it must be offered them first.
class KCustomViewsReader {
 public:
  explicit KCustomViewsReader(const SheetSource& source) : source_(source) {}

  bool Offer();
  /// The uid of the autofilter that follows, when a view is open.
  void SetFilterUid(std::optional<GUID> uid) { filterUid_ = uid; }

 private:
  struct OpenView {
    explicit OpenView(const KXlsbRecordReader& records) : print(records) {}

    CustomSheetView custom;
    std::vector<KeptSelection> selections;
    KPrintSettingsReader print;
    /// The book's view includes print settings, which its flags give in part.
    bool includesPrintSettings = false;
    bool hasPrintRecords = false;

    /// False for the view that only absorbs the records between the others.
    bool taken = false;
  };

  void OnBrtBeginUserShViews(FieldCursor fields);
  void OnBrtBeginUserShView(FieldCursor fields);
  void OnBrtEndUserShView(FieldCursor fields);
  void OnBrtEndUserShViews(FieldCursor fields);
  void SkipChartSheetCustomViews(FieldCursor fields);

  bool OfferToView();
  void OnBrtPane(FieldCursor fields);
  void OnBrtSel(FieldCursor fields);
  void OnBrtBeginAFilter(FieldCursor fields);

  void ReadViewSettings(FieldCursor fields);
  std::shared_ptr<const PrintSettings> TakePrintSettings();
  void HandOverView();
  void SkipThrough(RecordType end) const;

  const SheetSource& source_;

  /// There is one all through the block.
  std::optional<OpenView> open_;
  std::optional<GUID> filterUid_;

  /// The settings of the views that give theirs in their flags alone, by those flags: a sheet may
  /// hold many such views, and they have few ways to differ.
  std::map<u32, std::shared_ptr<const PrintSettings>> printOfFlags_;
};

}  // namespace xlsb
