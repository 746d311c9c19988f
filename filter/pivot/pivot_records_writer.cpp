#include "filter/pivot/pivot_records_writer.h"

#include "filter/core/biff12/record_writer.h"
#include "filter/pivot/pivot_values.h"
#include "sdk/book_status.h"
#include "sdk/package.h"
#include "sdk/pivot_caches.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

/// Readers differ on whether the compact values of a field of both dates and numbers are dates or
/// numbers, so such a field has none.
std::optional<RecordType> CompactRecordOf(const PivotCacheField& field) {
  if (!field.sharedItems.empty()) return BrtPCDIIndex;
  const auto& types = field.info.types;
  if (types.hasDates && types.hasNumbers) return std::nullopt;
  return CompactFormOf(types);
}

RecordType RecordOf(const PivotRecordValue& value) {
  const auto* direct = std::get_if<PivotValue>(&value);
  return direct ? ItemRecordOf(*direct) : BrtPCDIIndex;
}

class KPivotCacheRecPartWriter {
 public:
  KPivotCacheRecPartWriter(const PivotCache& cache, OpenXmlPart& part) : out_(part) {
    for (const auto* field : cache.SourceFields()) forms_.push_back(CompactRecordOf(*field));
  }

  void Write(const std::vector<PivotRow>& rows) {
    const auto inForm = [](const auto& value, auto form) { return RecordOf(value) == form; };
    out_.BeginRecord(BrtBeginPivotCacheRecords).U32(rows.size()).EndRecord();
    for (const auto& row : rows) {
      if (row.size() != forms_.size()) Throw(E_FAIL);
      if (std::ranges::equal(row, forms_, inForm)) {
        WriteInlineRecord(row);
      } else {
        WriteValueRecords(row);
      }
    }
    out_.WriteEmptyRecord(BrtEndPivotCacheRecords);
    out_.Finish();
  }

 private:
  void WriteInlineRecord(const PivotRow& row) {
    out_.BeginRecord(BrtPCRRecord);
    for (const auto& value : row) WriteValue(value);
    out_.EndRecord();
  }

  void WriteValueRecords(const PivotRow& row) {
    out_.WriteEmptyRecord(BrtPCRRecordDt);
    for (const auto& value : row) {
      out_.BeginRecord(RecordOf(value));
      WriteValue(value);
      out_.EndRecord();
    }
  }

  void WriteValue(const PivotRecordValue& value) {
    if (const auto* direct = std::get_if<PivotValue>(&value)) {
      WritePivotValue(out_, *direct);
    } else {
      out_.U32(std::get<PivotItemIndex>(value).index);
    }
  }

  KXlsbRecordWriter out_;

  // For each field of the source, the record of the values that can do without a header.
  std::vector<std::optional<RecordType>> forms_;
};

}  // namespace

bool SavesRecords(const PivotCache& cache) {
  const auto& records = cache.records;
  // Rows that are still only in the opened file go on to fail the save.
  const bool hasRows =
      records.pending || records.keptPart || !records.rows.empty() || cache.recordCount == 0;
  return cache.saveData && hasRows;
}

bool SavesKeptPart(const IBook& book, const PivotCache& cache) {
  const bool fromSameFormat = book.Get<IBookStatus>().Format() == BookFormat::BinaryWorkbook;
  return cache.records.keptPart && (fromSameFormat || cache.records.rows.empty());
}

void WritePivotCacheRecords(const IBook& book, const PivotCache& cache, OpenXmlPart& part) {
  const auto& records = cache.records;
  if (records.pending) Throw(E_FAIL);
  if (SavesKeptPart(book, cache)) {
    part.Persist(*records.keptPart);
  } else {
    KPivotCacheRecPartWriter(cache, part).Write(records.rows);
  }
}

}  // namespace xlsb
