#pragma once

#include "filter/core/biff12/record_writer.h"

namespace xlsb {

/// Writes `begin` with the count, the records of each entry, and `end`; nothing without entries.
template <class Entries, class WriteEntry>
void WriteCountedList(KXlsbRecordWriter& out, RecordType begin, RecordType end,
                      const Entries& entries, WriteEntry writeEntry) {
  if (entries.empty()) return;
  out.BeginRecord(begin).U32(entries.size()).EndRecord();
  for (const auto& entry : entries) writeEntry(entry);
  out.WriteEmptyRecord(end);
}

}  // namespace xlsb
