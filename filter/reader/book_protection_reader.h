#pragma once

#include "filter/core/biff12/record_reader.h"
#include "sdk/book_protection.h"
#include "sdk/event_notify.h"

namespace xlsb {

class KXlsbImportContext;

/// The workbook part's protection and file-sharing records, with the questions to the user that
/// they call for. A cancelled question is thrown as kCancelled.
class KBookProtectionReader {
 public:
  explicit KBookProtectionReader(KXlsbImportContext& context) : context_(context) {}

  /// False when the current record is none of these.
  bool Offer(const KXlsbRecordReader& records);

  /// Gives the host what the records said, once all of them are read.
  void HandOver();

 private:
  void OnBrtBookProtection(FieldCursor fields);
  void OnBrtBookProtectionIso(FieldCursor fields);
  void OnBrtFileSharing(FieldCursor fields);
  void OnBrtFileSharingIso(FieldCursor fields);

  void TakeLocks(u16 flags);
  void RecommendReadOnly(u16 word);
  void AskForHashedPassword(IBookProtection& host);
  bool UserAgrees(FilterEvent question, VARIANT* value = nullptr) const;

  KXlsbImportContext& context_;
  BookProtection protection_;
  FileSharing sharing_;
};

}  // namespace xlsb
