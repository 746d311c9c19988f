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
  /// A record as it was read, in one of chunks_.
  struct Entry {
    u32 chunk = 0;
    u32 start = 0;
    u32 size = 0;
    i32 hostIndex = 0;
  };

  void OnBrtName(ByteView record);
  ByteView RecordOf(const Entry& entry) const;
  /// The fields before the formula; `fields` is left at the formula.
  DefinedName ReadName(FieldCursor& fields) const;

  KXlsbImportContext& context_;
  // A book may have hundreds of thousands, so what waits is only their records, in chunks that
  // grow without copying what they hold. The host makes its own names of them.
  std::deque<Entry> entries_;
  std::vector<Bytes> chunks_;
};

}  // namespace xlsb
