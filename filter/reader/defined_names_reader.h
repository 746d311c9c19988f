#pragma once

#include "filter/core/biff12/record_arena.h"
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
  /// The fields before the formula; `fields` is left at the formula.
  DefinedName ReadName(FieldCursor& fields) const;

  KXlsbImportContext& context_;
  // A book may have hundreds of thousands, so what waits is only their records. The host makes
  // its own names of them.
  RecordArena records_;
  std::vector<i32> hostIndexes_;
};

}  // namespace xlsb
