#pragma once

#include "sdk/sort_state.h"

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// Writes the sort state of a sheet, an autofilter or a table.
class KSortStateWriter {
 public:
  KSortStateWriter(KXlsbWriterEnv& env, KXlsbRecordWriter& out) : env_(env), out_(out) {}

  /// Writes nothing for a sort off the grid, without rows, or without a condition in its columns.
  void Write(const std::optional<SortState>& sort);

 private:
  void WriteCondition(const SortCondition& condition, bool extended);
  void WriteKey(const SortCondition& condition);

  /// The index of the format that holds the colour; 0 for a key that is no colour.
  u32 AddColorDxf(const SortKey& key);

  KXlsbWriterEnv& env_;
  KXlsbRecordWriter& out_;
};

}  // namespace xlsb
