#pragma once

#include <memory>

#include "filter/core/biff12/record_reader.h"
#include "filter/reader/sheet_source.h"

namespace xlsb {

/// Reads a sheet part of any kind into the host's sheet, and then the parts that hang off it.
class KWorksheetPartHandler {
 public:
  /// Makes the sheet the context's current one.
  KWorksheetPartHandler(KXlsbImportContext& context, i32 sheetIndex, WorksheetPart& part);
  ~KWorksheetPartHandler();

  /// Records count only from BrtBeginSheet to BrtEndSheet. Throws every failure, and kDamagedPart
  /// for a part that lacks either; what was stored until then stays.
  void Read(IStream& stream);

 private:
  struct Families;

  void ReadSheet();
  void OnBrtEndSheet();

  KXlsbRecordReader records_;
  SheetSource source_;
  std::unique_ptr<Families> families_;
};

}  // namespace xlsb
