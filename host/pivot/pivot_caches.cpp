#include "host/pivot/pivot_caches.h"

#include "sdk/results.h"

namespace host {
namespace {

/// Collects rows, or only checks them, and refuses one that does not fit the cache's fields.
class RowCollector final : public IPivotCacheRecordSink {
 public:
  enum Use { Collect, Check };

  explicit RowCollector(const PivotCache& cache, Use use = Collect)
      : columns_(cache.SourceFields()), use_(use) {}

  void BeginRecord() override { row_.reserve(columns_.size()); }
  void AddValue(PivotValue value) override { row_.emplace_back(std::move(value)); }

  void AddIndex(u32 index) override {
    if (index >= NextColumn().sharedItems.size()) Throw(kDamagedPart);
    row_.emplace_back(PivotItemIndex{index});
  }

  void EndRecord() override {
    if (row_.size() != columns_.size()) Throw(kDamagedPart);
    if (use_ == Collect) {
      rows_.push_back(std::exchange(row_, {}));
    } else {
      row_.clear();
    }
  }

  PivotFieldKind GetNextFieldKind() const override {
    const auto& field = NextColumn();
    return {field.info.types, !field.sharedItems.empty()};
  }

  std::vector<PivotRow> TakeRows() { return std::move(rows_); }

 private:
  const PivotCacheField& NextColumn() const {
    if (row_.size() >= columns_.size()) Throw(kDamagedPart);
    return *columns_[row_.size()];
  }

  std::vector<const PivotCacheField*> columns_;
  Use use_;
  PivotRow row_;
  std::vector<PivotRow> rows_;
};

}  // namespace

u32 PivotCaches::Add(PivotCache cache) {
  caches_.push_back(std::move(cache));
  return static_cast<u32>(caches_.size() - 1);
}

void PivotCaches::KeepRecordsPart(u32 index, IPivotCacheRecords& records) {
  auto& cache = caches_.at(index);
  auto& kept = cache.records;
  ComPtr<IStream> stream;
  ThrowIfFailed(records.GetRecordsStream(stream));
  // Only rows that read back are saved again. Rows that do not fit the cache are left out, as a
  // damaged side part is, and the cache is saved without them.
  RowCollector check(cache, RowCollector::Check);
  const auto result = records.Load(check, /*withProgress=*/false);
  if (result != kDamagedPart) ThrowIfFailed(result);
  if (Succeeded(result)) kept.keptPart = ReadAll(*stream);
  kept.pending = false;
}

void PivotCaches::LoadRows(u32 index, IPivotCacheRecords& records, bool withProgress) {
  auto& cache = caches_.at(index);
  RowCollector collector(cache);
  ThrowIfFailed(records.Load(collector, withProgress));
  cache.records.rows = collector.TakeRows();
  cache.records.pending = false;
}

}  // namespace host
