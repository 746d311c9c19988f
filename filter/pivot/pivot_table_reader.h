#pragma once

#include <optional>

#include "filter/core/biff12/record_reader.h"
#include "sdk/pivot_tables.h"

class ISheet;

namespace xlsb {

class KXlsbImportContext;

/// Reads one pivot table part into a sheet. The caches must have been read.
class KPivotTablePartHandler {
 public:
  KPivotTablePartHandler(KXlsbImportContext& context, ISheet& sheet);

  /// Returns the index of the new table. A table without a name, or whose cache was not taken over,
  /// is left out; its cells stay as they are.
  std::optional<u32> Read(IStream& stream);

 private:
  static const auto& Handlers();
  bool ReadView();
  void OnBrtBeginSXLocation(FieldCursor fields);
  void OnBrtBeginSXFormat(FieldCursor fields);
  void OnBrtBeginSXCrtFormat(FieldCursor fields);
  void OnBrtBeginSXCondFmt(FieldCursor fields);
  void OnLaterViewRecord(FieldCursor fields);
  void OnBrtTableStyleClient(FieldCursor fields);
  void OnBrtBeginSXFilter(FieldCursor fields);
  void OnBrtUid(FieldCursor fields);
  void OnBrtBeginSXView14(FieldCursor fields);
  void OnBrtFRTBegin(FieldCursor fields);
  void OnBrtFRTEnd(FieldCursor fields);

  void OnBrtBeginSXVD(FieldCursor fields);
  void OnBrtBeginSXVI(FieldCursor fields);
  void OnBrtBeginAutoSortScope(FieldCursor fields);
  void OnBrtSXVD14(FieldCursor fields);
  void OnBrtEndSXVD(FieldCursor fields);

  void OnBrtBeginISXVDRws(FieldCursor fields);
  void OnBrtBeginISXVDCols(FieldCursor fields);
  void OnBrtBeginSXLIRws(FieldCursor fields);
  void OnBrtBeginSXLICols(FieldCursor fields);
  void OnEndOfLines(FieldCursor fields);
  void OnBrtBeginSXLI(FieldCursor fields);
  void OnBrtBeginSXPI(FieldCursor fields);

  void OnBrtBeginSXDI(FieldCursor fields);
  void OnBrtSXDI14(FieldCursor fields);
  void OnBrtSuiteDataField(FieldCursor fields);
  void OnBrtEndSXDI(FieldCursor fields);

  KXlsbImportContext& context_;
  ISheet& sheet_;
  KXlsbRecordReader records_;
  PivotTable table_;

  // What is being read; each joins the table at its end record, once for each begin record.
  PivotFieldInfo field_;
  PivotDataFieldInfo dataField_;
  bool inField_ = false;
  bool inDataField_ = false;

  // Null outside a list of lines.
  std::vector<PivotLine>* lines_ = nullptr;
  bool inSuiteBlock_ = false;

  /// Of the block of future records being read.
  std::optional<u32> blockVersion_;

  /// Of the filter that follows.
  std::optional<GUID> uid_;
};

}  // namespace xlsb
