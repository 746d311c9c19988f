#pragma once

#include "filter/core/biff12/record_reader.h"
#include "sdk/external_books.h"

class OpenXmlPart;

namespace xlsb {

class KXlsbImportContext;

/// Reads one external-link part: where the other book is, its sheets, names and cached values.
class KExternalLinkPartHandler {
 public:
  KExternalLinkPartHandler(KXlsbImportContext& context, OpenXmlPart& part);

  /// The book's number in IExternalBooks; none for a link that leads to no workbook or object.
  std::optional<i32> Read();

 private:
  void OnBrtBeginSupBook(FieldCursor fields);
  void OnBrtSupTabs(FieldCursor fields);
  void OnBrtSupNameStart(FieldCursor fields);
  void OnBrtSupNameFmla(FieldCursor fields);
  void OnBrtSupNameBits(FieldCursor fields);
  void OnBrtExternTableStart(FieldCursor fields);
  void OnBrtExternTableEnd(FieldCursor fields);
  void OnBrtExternRowHdr(FieldCursor fields);
  void OnBrtExternCell(FieldCursor fields);
  void OnBrtACBegin(FieldCursor fields);
  void OnBrtSupBookRelationship(FieldCursor fields);

  KXlsbImportContext& context_;
  OpenXmlPart& part_;
  KXlsbRecordReader records_;
  ExternalBook book_;
  /// As it is stored; empty until the link is known to be usable.
  WStr target_;
  /// Null outside a table or row that the book can hold.
  ExternalSheet* sheet_ = nullptr;
  ExternalRow* row_ = nullptr;
  /// Of the block of alternate content that the records are in.
  u32 blockVersion_ = 0;
};

}  // namespace xlsb
