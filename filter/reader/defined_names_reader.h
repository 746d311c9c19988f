#pragma once

#include <deque>

#include "filter/core/biff12/record_reader.h"
#include "sdk/names.h"

namespace xlsb {

class KXlsbImportContext;

/// Collects the workbook part's names. Their formulas wait until all that they can refer to exists.
class KDefinedNamesReader {
 public:
  explicit KDefinedNamesReader(KXlsbImportContext& context) : context_(context) {}

  /// False for a record of another family.
  bool Offer(const KXlsbRecordReader& records);

  /// Hands the names to the host, without formulas.
  void Register();

  /// A name whose formula cannot be read stays without one.
  void CompileFormulas();

 private:
  struct Entry {
    DefinedName name;
    /// The rest of the record: the formula and the comment.
    Bytes tail;
    i32 hostIndex = 0;
  };

  void OnBrtName(FieldCursor fields);

  KXlsbImportContext& context_;
  // A book may have hundreds of thousands, which a deque takes without holding them twice.
  std::deque<Entry> entries_;
};

}  // namespace xlsb
