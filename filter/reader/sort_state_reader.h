#pragma once

#include "filter/core/biff12/record_reader.h"
#include "sdk/sort_state.h"

namespace xlsb {

class KImportedStyles;

/// Reads one sort state, of a sheet, an autofilter or a table.
class KXlsbSortStateReader {
 public:
  KXlsbSortStateReader(KXlsbRecordReader& records, const KImportedStyles& styles)
      : records_(records), styles_(styles) {}

  /// Reads from the current record, BrtBeginSortState, to the block's end. None when that record is
  /// too short or its range is off the grid; a condition off the grid is left out.
  std::optional<SortState> Read();

 private:
  void ReadSortCondition(FieldCursor fields);
  void OnEndSortCondition(FieldCursor) {}

  KXlsbRecordReader& records_;
  const KImportedStyles& styles_;
  std::optional<SortState> sort_;
};

}  // namespace xlsb
