#pragma once

#include "filter/core/biff12/record_reader.h"
#include "sdk/pivot_cache_records.h"

namespace xlsb {

/// Streams the rows of a records part into a sink.
class KPivotCacheRecordsReader {
 public:
  KPivotCacheRecordsReader(IPivotCacheRecordSink& sink, IProgressCallback* progress)
      : sink_(sink), records_(progress) {}

  /// Throws what the sink throws, and kDamagedPart when the part lacks its end.
  void Read(IStream& stream);

 private:
  void OnBrtPCRRecord(FieldCursor fields);
  void OnBrtPCDIIndex(FieldCursor fields);
  void OnItem(FieldCursor fields);
  void OnEndOfRow(FieldCursor fields);

  void OpenRecord();
  void FlushRecord();

  IPivotCacheRecordSink& sink_;
  KXlsbRecordReader records_;
  bool inRecord_ = false;
};

}  // namespace xlsb
