#pragma once

#include "filter/core/biff12/record_reader.h"

class IBook;

namespace xlsb {

/// The workbook part's settings records, each of which goes to the host at once.
class KBookSettingsReader {
 public:
  explicit KBookSettingsReader(IBook& book) : book_(book) {}

  /// False when the current record is none of these.
  bool Offer(const KXlsbRecordReader& records);

 private:
  void OnBrtFileVersion(FieldCursor fields);
  void OnBrtWbProp(FieldCursor fields);
  void OnBrtCalcProp(FieldCursor fields);
  void OnBrtBookView(FieldCursor fields);
  void OnBrtOleSize(FieldCursor fields);
  void OnBrtFnGroup(FieldCursor fields);
  void OnBrtNameExt(FieldCursor fields);

  IBook& book_;
};

}  // namespace xlsb
