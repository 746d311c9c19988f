// What a sheet's own part says of pivot tables and slicers.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"
#include "filter/writer/sheet/sheet_target.h"
#include "sdk/pivot_tables.h"

class OpenXmlPart;

namespace xlsb {

class KSheetPivotReader {
 public:
  explicit KSheetPivotReader(const SheetSource& source) : source_(source) {}

  bool Offer();

  /// At the end of the sheet: reads its pivot table parts, and hands over the selection in them.
  void ReadPivotTables();

 private:
  struct PivotSelectionRecord {
    const OpenXmlPart* tablePart = nullptr;
    PivotSelection selection;
  };

  void OnBrtBeginSxSelect(FieldCursor fields);
  void OnBrtBeginSlicerEx(FieldCursor fields);

  const SheetSource& source_;
  std::vector<PivotSelectionRecord> selections_;
};

/// Writes the sheet's pivot selection for one pane of its view; nothing when it has none.
void WritePivotSelection(const SheetTarget& target, u32 pane);

}  // namespace xlsb
