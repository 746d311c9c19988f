#pragma once

#include "sdk/pivot_cache_records.h"
#include "sdk/pivot_caches.h"

namespace host {

class PivotCaches final : public IPivotCaches {
 public:
  u32 Add(PivotCache cache) override;
  std::span<const PivotCache> All() const override { return caches_; }

  // Either takes a cache's records out of its file, after which the file is not needed. A failure
  // is thrown and leaves the cache as it was.

  // Rows that do not fit the cache's fields are left out.

  /// Keeps them as the file has them, which is all that a save needs, when every row reads back;
  /// else keeps the rows that do, and counts only those.
  void KeepRecordsPart(u32 index, IPivotCacheRecords& records);
  void LoadRows(u32 index, IPivotCacheRecords& records, bool withProgress);

 private:
  std::vector<PivotCache> caches_;
};

}  // namespace host
