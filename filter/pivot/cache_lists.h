// The lists of pivot caches and slicer caches in the workbook part.
#pragma once

#include "filter/core/biff12/record_reader.h"

class WorkbookPart;

namespace xlsb {

class KXlsbImportContext;
class KXlsbRecordWriter;
class KXlsbWriterEnv;

class KCacheListReader {
 public:
  /// False when the current record is not one of the lists'.
  bool Offer(const KXlsbRecordReader& records);

  /// Reads the pivot caches that were listed, then the slicer caches. A missing part is skipped.
  void ReadCaches(KXlsbImportContext& context, const WorkbookPart& workbook) const;

 private:
  struct PivotCacheEntry {
    u32 cacheId = 0;
    WStr relationshipId;
  };

  void OnBrtBeginPivotCacheID(FieldCursor fields);
  void OnBrtBeginSlicerCachesPivotCacheID(FieldCursor fields);
  void OnSlicerCacheID(FieldCursor fields);

  std::vector<PivotCacheEntry> pivotCaches_;
  u32 largestCacheId_ = 0;
  std::vector<WStr> slicerCacheIds_;
};

/// The caches of pivot tables.
void WritePivotCacheIds(KXlsbWriterEnv& env, KXlsbRecordWriter& out);

/// The pivot caches that only slicers use.
void WriteExtPivotCacheIds(KXlsbWriterEnv& env, KXlsbRecordWriter& out);

void WriteSlicerCacheIds(KXlsbWriterEnv& env, KXlsbRecordWriter& out);

}  // namespace xlsb
