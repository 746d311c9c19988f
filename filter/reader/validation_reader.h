#pragma once

#include "filter/formula/decoder.h"
#include "filter/reader/sheet_source.h"

struct DataValidationDesc;

namespace xlsb {

/// Reads a sheet's data validations. One whose formula cannot be decoded is kept without it.
class KValidationReader {
 public:
  explicit KValidationReader(const SheetSource& source)
      : source_(source), decoder_(source.context) {}

  bool Offer();
  /// The uid of the validation that follows.
  void SetUid(std::optional<GUID> uid) { uid_ = uid; }

 private:
  void OnBrtBeginDVals(FieldCursor fields);
  void OnBrtDVal(FieldCursor fields);
  void OnBrtBeginDVals14(FieldCursor fields);
  void OnBrtDVal14(FieldCursor fields);

  void ReadDValFormulas(FieldCursor& fields, DataValidationDesc& validation);
  /// Into formula 1 for `index` 0, formula 2 for 1.
  void ReadFrtFormula(FieldCursor fields, DataValidationDesc& validation, size_t index);
  void Add(DataValidationDesc validation);

  const SheetSource& source_;
  KXlsbFormulaDecoder decoder_;
  std::optional<GUID> uid_;
};

}  // namespace xlsb
