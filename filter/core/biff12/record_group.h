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
template <class T>
class KXlsbRecordBaseHandler {
 public:
  /// Dispatches from the current record through the group's end record, on which the reader stays,
  /// and skips the records that the map lacks. False when the part ends first.
  bool Process() {
    auto& handler = static_cast<T&>(*this);
    const RecordRange range = T::GetRecordRange();
    T::GetRecordMap().Dispatch(handler, records_);
    return range.begin == range.end || T::GetRecordMap().ReadThrough(range.end, handler, records_);
  }

 protected:
  explicit KXlsbRecordBaseHandler(KXlsbRecordReader& records) : records_(records) {}

  KXlsbRecordReader& Records() const { return records_; }

 private:
  KXlsbRecordReader& records_;
};

}  // namespace xlsb
