#pragma once

#include "sdk/sort_state.h"

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// Writes the sort state of a sheet, an autofilter or a table.
class KSortStateWriter {
 public:
  KSortStateWriter(KXlsbWriterEnv& env, KXlsbRecordWriter& out) : env_(env), out_(out) {}

  /// Writes nothing for a sort without rows, or without a condition in its columns. Throws
  /// E_INVALIDARG for a range off the grid.
  void Write(const std::optional<SortState>& sort);

 private:
  void WriteCondition(const SortCondition& condition, bool extended);
  void WriteKey(const SortKey& key);

  KXlsbWriterEnv& env_;
  KXlsbRecordWriter& out_;
};

}  // namespace xlsb
