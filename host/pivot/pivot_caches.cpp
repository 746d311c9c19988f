#include "host/pivot/pivot_caches.h"

#include "sdk/results.h"

namespace host {
namespace {

/// Collects rows, or only counts them. A row that does not fit the cache's fields, such as one
/// with an item that the field does not have or with a value too few, is left out.
class RowCollector final : public IPivotCacheRecordSink {
 public:
  enum Use { Collect, Count };

  explicit RowCollector(const PivotCache& cache, Use use = Collect)
      : columns_(cache.SourceFields()), use_(use) {}

  void BeginRecord() override {
    row_.clear();
    row_.reserve(columns_.size());
    valuesGiven_ = 0;
    fits_ = true;
  }

  void AddValue(PivotValue value) override {
    if (TakeColumn()) row_.emplace_back(std::move(value));
  }

  void AddIndex(u32 index) override {
    const auto* column = TakeColumn();
    fits_ &= column && index < column->sharedItems.size();
    if (fits_) row_.emplace_back(PivotItemIndex{index});
  }

  void EndRecord() override {
    if (!fits_ || row_.size() != columns_.size()) {
      ++leftOut_;
    } else if (use_ == Collect) {
      rows_.push_back(std::exchange(row_, {}));
    }
    row_.clear();
  }

  PivotFieldKind GetNextFieldKind() const override {
    // The bytes of a row longer than the fields are passed over as indexes, and the row is lost.
    if (valuesGiven_ >= columns_.size()) return {.isIndex = true};
    const auto& field = *columns_[valuesGiven_];
    return {field.info.types, !field.sharedItems.empty()};
  }

  size_t LeftOut() const { return leftOut_; }
  std::vector<PivotRow> TakeRows() { return std::move(rows_); }

 private:
  /// The field that the next value belongs to; null, and the row lost, when there is none.
  const PivotCacheField* TakeColumn() {
    const auto position = valuesGiven_++;
    fits_ &= position < columns_.size();
    return fits_ ? columns_[position] : nullptr;
  }

  std::vector<const PivotCacheField*> columns_;
  Use use_;
  PivotRow row_;
  size_t valuesGiven_ = 0;
  bool fits_ = true;
  size_t leftOut_ = 0;
  std::vector<PivotRow> rows_;
};

}  // namespace

u32 PivotCaches::Add(PivotCache cache) {
  caches_.push_back(std::move(cache));
  return static_cast<u32>(caches_.size() - 1);
}

void PivotCaches::KeepRecordsPart(u32 index, IPivotCacheRecords& records) {
  auto& cache = caches_.at(index);
  ComPtr<IStream> stream;
  ThrowIfFailed(records.GetRecordsStream(stream));
  RowCollector count(cache, RowCollector::Count);
  ThrowIfFailed(records.Load(count, /*withProgress=*/false));
  if (stream && count.LeftOut() == 0) {
    cache.records.keptPart = ReadAll(*stream);
  } else {
    // The part cannot be given back as it is, so the rows that read are, and the cache counts
    // only those.
    RowCollector collector(cache);
    ThrowIfFailed(records.Load(collector, /*withProgress=*/false));
    cache.records.rows = collector.TakeRows();
    cache.recordCount = static_cast<u32>(cache.records.rows.size());
  }
  cache.records.pending = false;
}

void PivotCaches::LoadRows(u32 index, IPivotCacheRecords& records, bool withProgress) {
  auto& cache = caches_.at(index);
  RowCollector collector(cache);
  ThrowIfFailed(records.Load(collector, withProgress));
  cache.records.rows = collector.TakeRows();
  cache.records.pending = false;
}

}  // namespace host
