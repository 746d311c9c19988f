#pragma once

#include "filter/core/biff12/record_reader.h"
#include "sdk/query_tables.h"

class OpenXmlPart;

namespace xlsb {

class KXlsbImportContext;
struct SheetSource;

/// Reads one query-table part into a sheet's IQueryTables. A query table whose connection was not
/// read is left out.
class KQueryTablePartHandler {
 public:
  /// `tableId` is that of the table that the part belongs to.
  KQueryTablePartHandler(const SheetSource& source, std::optional<u32> tableId);

  void Read(OpenXmlPart& part);

 private:
  void OnBrtBeginQSI(FieldCursor fields);
  void OnBrtBeginQSIR(FieldCursor fields);
  void OnBrtBeginQSIF(FieldCursor fields);
  void OnBrtBeginDeletedName(FieldCursor fields);
  void OnBrtUid(FieldCursor fields);

  const SheetSource& source_;
  KXlsbRecordReader records_;
  QueryTable query_;
  u32 connectionId_ = 1;
};

/// Those that stand on the sheet by themselves.
void ReadSheetQueryTables(const SheetSource& source);

}  // namespace xlsb
