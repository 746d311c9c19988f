#pragma once

#include "filter/core/biff12/record_reader.h"

class WorkbookPart;

namespace xlsb {

class KXlsbImportContext;

/// Reads the workbook part's supporting links and its XTI table into the context's references.
class KExternalsReader {
 public:
  KExternalsReader(KXlsbImportContext& context, const WorkbookPart& part)
      : context_(context), part_(part) {}

  /// False for a record of another family.
  bool Offer(const KXlsbRecordReader& records);

  /// Comes before the part's first record.
  void Start();

  /// Comes before the first formula is read.
  void Finish();

 private:
  /// The links that list their names in the workbook part.
  enum class OpenLink { None, SameBook, AddIn };

  void OnBrtSupBookSrc(FieldCursor fields);
  void OnBrtSupSelf(FieldCursor fields);
  void OnBrtSupSame(FieldCursor fields);
  void OnBrtSupAddin(FieldCursor fields);
  void OnBrtPlaceholderName(FieldCursor fields);
  void OnBrtExternSheet(FieldCursor fields);
  void CloseLink();

  KXlsbImportContext& context_;
  const WorkbookPart& part_;
  OpenLink openLink_ = OpenLink::None;
  std::vector<WStr> placeholderNames_;
};

}  // namespace xlsb
