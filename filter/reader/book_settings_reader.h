#pragma once

#include <optional>

#include "filter/core/biff12/foreign_block_reader.h"
#include "filter/core/biff12/record_reader.h"
#include "platform/guid.h"
#include "sdk/book_settings.h"

class IBook;

namespace xlsb {

/// The workbook part's settings records. Most go to the host at once; what the book keeps beside
/// its settings goes at the end of the part.
class KBookSettingsReader {
 public:
  explicit KBookSettingsReader(IBook& book) : book_(book) {}

  /// False when the current record is none of these.
  bool Offer(const KXlsbRecordReader& records);

  /// Sees every record of the part, after the readers, to keep what they left of the blocks that
  /// other programs keep for themselves.
  void Follow(const KXlsbRecordReader& records, bool handled);

  /// Hands over what the book keeps beside its settings, at the end of the part.
  void HandOver();

 private:
  void OnBrtFileVersion(FieldCursor fields);
  void OnBrtWbProp(FieldCursor fields);
  void OnBrtCalcProp(FieldCursor fields);
  void OnBrtBookView(FieldCursor fields);
  void OnBrtUid(FieldCursor fields);
  void OnBrtOleSize(FieldCursor fields);
  void OnBrtBeginFnGroup(FieldCursor fields);
  void OnBrtFnGroup(FieldCursor fields);
  void OnBrtNameExt(FieldCursor fields);
  void OnBrtAbsPath15(FieldCursor fields);
  void OnBrtRevisionPtr(FieldCursor fields);
  void OnBrtFileRecover(FieldCursor fields);
  void OnBrtWebOpt(FieldCursor fields);
  void OnBrtWbFactoid(FieldCursor fields);
  void OnBrtSmartTagType(FieldCursor fields);
  void OnBrtWbProp14(FieldCursor fields);
  void OnBrtWorkBookPr15(FieldCursor fields);
  void OnBrtBeginCalcFeatures(FieldCursor fields);
  void OnBrtCalcFeature(FieldCursor fields);

  IBook& book_;

  // The uid that stands before the window that it names.
  std::optional<GUID> uid_;
  bool hasCalculation_ = false;
  BookExtras extras_;

  KForeignBlockReader foreign_;
};

}  // namespace xlsb
