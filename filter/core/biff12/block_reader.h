#pragma once

#include "filter/core/biff12/record_handler_map.h"

namespace xlsb {

/// Reads a block that takes no more than is its own: a record that it does not know ends it and is
/// left to the caller. Only inside future-record and alternate-content blocks is such a record
/// skipped. Of an extended record and its fallback for older readers, one is dispatched.
class KBlockReader {
 public:
  explicit KBlockReader(KXlsbRecordReader& records) : records_(records) {}

  /// Dispatches the records after the current one, and consumes `end`.
  template <class Reader, size_t N>
  void ReadThrough(RecordType end, const RecordHandlerMap<Reader, N>& handlers, Reader& reader) {
    while (const auto type = records_.PeekType()) {
      if (type != end && !handlers.Handles(*type) && !IsSkippable(*type)) return;
      records_.Next();
      if (type == end) return;
      FollowWrappers();
      if (!inNeedlessFallback_ && handlers.Dispatch(reader, records_)) {
        readAlternative_ = inAlternative_;
      }
    }
  }

  /// Whether the current record stands in a future-record block of the host's suite.
  bool InSuiteBlock() const;

 private:
  bool IsSkippable(RecordType type) const;
  void FollowWrappers();

  KXlsbRecordReader& records_;
  std::optional<u32> futureProduct_;
  bool inAlternative_ = false;
  bool readAlternative_ = false;
  bool inNeedlessFallback_ = false;
};

}  // namespace xlsb
