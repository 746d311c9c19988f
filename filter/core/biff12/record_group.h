// Records that belong together, read in the middle of another reader's part.
#pragma once

#include "filter/core/biff12/record_handler_map.h"

namespace xlsb {

struct RecordRange {
  RecordType begin;
  RecordType end;
};

/// The base of a class `T` that reads one group of records from its parent's reader. `T` has
///
///   static const auto& GetRecordMap();     // from MakeHandlerMap<T>
///   static RecordRange GetRecordRange();   // both ends the same for a group of one record
///
/// and may hide Holds, to end a group whose end record is missing before what follows it.
template <class T>
class KXlsbRecordBaseHandler {
 public:
  /// Dispatches from the current record through the group's end record, on which the reader stays,
  /// and skips the records that the map lacks. False when the part ends first, or a record that
  /// the group does not hold comes first; that record is left to the parent.
  bool Process() {
    auto& handler = static_cast<T&>(*this);
    const RecordRange range = T::GetRecordRange();
    const auto& handlers = T::GetRecordMap();
    handlers.Dispatch(handler, records_);
    if (range.begin == range.end) return true;
    while (const auto type = records_.PeekType()) {
      if (!T::Holds(*type)) return false;
      records_.Next();
      handlers.Dispatch(handler, records_);
      if (*type == range.end) return true;
    }
    return false;
  }

 protected:
  explicit KXlsbRecordBaseHandler(KXlsbRecordReader& records) : records_(records) {}

  static bool Holds(RecordType) { return true; }

  KXlsbRecordReader& Records() const { return records_; }

 private:
  KXlsbRecordReader& records_;
};

}  // namespace xlsb
