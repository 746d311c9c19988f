/*
 * Reads and writes the workbook part's lists of pivot caches and slicer caches. On loading, Offer
 * passes each list record to a handler that only notes ids, and ReadCaches later opens the parts
 * behind them, so the records must all have been offered by then. On saving, the caches in
 * env.Pivots() are split by usedByTable into two lists, and slicer caches have one list for pivot
 * tables and one for tables. An empty list writes nothing, not even its begin and end records.
 */
#include "filter/pivot/cache_lists.h"

#include <set>
#include <unordered_map>

#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/pivot/pivot_cache_reader.h"
#include "filter/pivot/saved_pivots.h"
#include "filter/pivot/slicer_reader.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

// The host keeps a copy of the records of each cache.
constexpr size_t kMaxCachesOfRecordsPart = 4;

struct ListedCache {
  u32 id;
  WStr relationshipId;
};

// The relationship ids come from the workbook part, so each cache that is listed must already have
// its part.
std::vector<ListedCache> ListCaches(KXlsbWriterEnv& env, bool usedByTable) {
  std::vector<ListedCache> listed;
  for (const auto& [index, cache] : env.Pivots().caches) {
    if (cache.usedByTable == usedByTable) {
      listed.push_back({cache.id, env.GetWorkbookPart().IdOf(*cache.part)});
    }
  }
  return listed;
}

}  // namespace

bool KCacheListReader::Offer(const KXlsbRecordReader& records) {
  static constexpr auto kHandlers = MakeHandlerMap<KCacheListReader>({
      {BrtBeginPivotCacheID, &KCacheListReader::OnBrtBeginPivotCacheID},
      {BrtBeginSlicerCachesPivotCacheID, &KCacheListReader::OnBrtBeginSlicerCachesPivotCacheID},
      {BrtBeginSlicerCacheID, &KCacheListReader::OnSlicerCacheID},
      {BrtTableSlicerCacheID, &KCacheListReader::OnSlicerCacheID},
  });
  return kHandlers.Dispatch(*this, records);
}

void KCacheListReader::OnBrtBeginPivotCacheID(FieldCursor fields) {
  // The braces fix the order of the two reads: first the id, then the string.
  pivotCaches_.push_back({fields.U32(), fields.ReadXLWideString()});
  largestCacheId_ = std::max(largestCacheId_, pivotCaches_.back().cacheId);
}

void KCacheListReader::OnBrtBeginSlicerCachesPivotCacheID(FieldCursor fields) {
  // No cache id is taken from this record, so one is made past the largest seen: after 3 and 7 it
  // is 8. It stays clear of the other list only if the BrtBeginPivotCacheID records were offered
  // earlier.
  if (auto id = ReadRelationshipHeader(fields)) pivotCaches_.push_back({++largestCacheId_, *id});
}

void KCacheListReader::OnSlicerCacheID(FieldCursor fields) {
  if (auto id = ReadRelationshipHeader(fields)) slicerCacheIds_.push_back(*id);
}

void KCacheListReader::ReadCaches(KXlsbImportContext& context, const WorkbookPart& workbook) const {
  std::unordered_map<const OpenXmlPart*, size_t> cachesByRecordsPart;
  // The key is the pair, so one definition part that is listed under two ids is read once for
  // each.
  std::set<std::pair<u32, const OpenXmlPart*>> read;
  for (const auto& entry : pivotCaches_) {
    if (auto* part = workbook.GetPivotCacheDefPart(entry.relationshipId)) {
      // A cache listed again is the same cache; read twice, it would be saved as two.
      if (!read.emplace(entry.cacheId, part).second) continue;
      const auto* records = part->FindPart(PartKind::PivotCacheRecords);
      // Four caches may share a records part, and the fifth throws. Caches without records are not
      // counted.
      if (records && ++cachesByRecordsPart[records] > kMaxCachesOfRecordsPart)
        Throw(kLimitExceeded);
      KPivotCacheDefPartHandler(context, *part).Read(entry.cacheId, entry.relationshipId);
    }
  }
  // Slicers name a pivot cache by the id in its own definition, which is known only after the loop
  // above has read the definitions.
  for (const auto& id : slicerCacheIds_) {
    if (auto* part = workbook.GetSlicerCachePart(id)) ReadSlicerCachePart(context, *part);
  }
}

void WritePivotCacheIds(KXlsbWriterEnv& env, KXlsbRecordWriter& out) {
  const auto caches = ListCaches(env, /*usedByTable=*/true);
  if (caches.empty()) return;
  out.WriteEmptyRecord(BrtBeginPivotCacheIDs);
  for (const auto& cache : caches) {
    out.BeginRecord(BrtBeginPivotCacheID)
        .U32(cache.id)
        .WriteXLNullableWideString(cache.relationshipId)
        .EndRecord();
    out.WriteEmptyRecord(BrtEndPivotCacheID);
  }
  out.WriteEmptyRecord(BrtEndPivotCacheIDs);
}

void WriteExtPivotCacheIds(KXlsbWriterEnv& env, KXlsbRecordWriter& out) {
  const auto caches = ListCaches(env, /*usedByTable=*/false);
  if (caches.empty()) return;
  WriteFutureBlock(out, frt_product::kExcel2010, [&] {
    out.WriteEmptyRecord(BrtBeginSlicerCachesPivotCacheIDs);
    for (const auto& cache : caches) {
      // The cache's id is not written here, because the reader makes a new one for each entry of
      // this list.
      BeginRelationshipRecord(out, BrtBeginSlicerCachesPivotCacheID, cache.relationshipId)
          .U32(0)
          .EndRecord();
      out.WriteEmptyRecord(BrtEndSlicerCachesPivotCacheID);
    }
    out.WriteEmptyRecord(BrtEndSlicerCachesPivotCacheIDs);
  });
}

// The two lists stand in separate future blocks, each left out when it is empty. The reader sends
// the entries of both to OnSlicerCacheID and does not tell them apart.
void WriteSlicerCacheIds(KXlsbWriterEnv& env, KXlsbRecordWriter& out) {
  const auto writeId = [&](RecordType type, const OpenXmlPart* part) {
    BeginRelationshipRecord(out, type, env.GetWorkbookPart().IdOf(*part)).EndRecord();
  };
  const auto& saved = env.Pivots();
  if (!saved.pivotSlicerCaches.empty()) {
    WriteFutureBlock(out, frt_product::kExcel2010, [&] {
      out.WriteEmptyRecord(BrtBeginSlicerCacheIDs);
      for (const auto* part : saved.pivotSlicerCaches) {
        writeId(BrtBeginSlicerCacheID, part);
        out.WriteEmptyRecord(BrtEndSlicerCacheID);
      }
      out.WriteEmptyRecord(BrtEndSlicerCacheIDs);
    });
  }
  if (!saved.tableSlicerCaches.empty()) {
    WriteFutureBlock(out, frt_product::kExcel2010, [&] {
      out.WriteEmptyRecord(BrtTableSlicerCacheIDs);
      for (const auto* part : saved.tableSlicerCaches) writeId(BrtTableSlicerCacheID, part);
    });
  }
}

}  // namespace xlsb
