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

 private:
  void OnBrtBeginDVals(FieldCursor fields);
  void OnBrtDVal(FieldCursor fields);
  void OnDVal14(FieldCursor fields);

  void ReadDValFormulas(FieldCursor& fields, DataValidationDesc& validation);
  TokenVector ReadFrtFormula(FieldCursor fields);
  void Add(DataValidationDesc validation) const;

  const SheetSource& source_;
  KXlsbFormulaDecoder decoder_;
};

}  // namespace xlsb
