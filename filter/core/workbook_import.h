#pragma once

#include "platform/result.h"

class SpreadsheetDocument;
class WorkbookPart;
struct FilterMedium;

namespace xlsb {

class KXlsbImportContext;

/// The body of an open request: reads a package, part by part, into the context's book.
class KXlsbReader {
 public:
  /// Both are borrowed. The medium is the path of a package that is not encrypted.
  KXlsbReader(const FilterMedium& medium, KXlsbImportContext& context)
      : medium_(medium), context_(context) {}

  /// S_OK only when the whole workbook was read; after a failure the book is of no use.
  [[nodiscard]] HRESULT LoadWorkbook() noexcept;

 private:
  void ReadPackage(SpreadsheetDocument& document);
  void ReadCustomizations(SpreadsheetDocument& document, WorkbookPart& workbook);
  void ReadFormatting(SpreadsheetDocument& document, WorkbookPart& workbook);
  void ReadCellTables(WorkbookPart& workbook);
  void ReadWorkbookAndSheets(WorkbookPart& workbook);
  void ReadPartsThatFollowSheets(SpreadsheetDocument& document, WorkbookPart& workbook);
  void ApplyPostLoadFlags();
  void NextStage(u64 totalSize = 0);

  const FilterMedium& medium_;
  KXlsbImportContext& context_;
};

}  // namespace xlsb
