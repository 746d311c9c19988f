/*
 * Decides which pivot caches, slicers and chart pivot sources a save may refer to, and gives the
 * caches their ids. CollectPivotTables gathers the caches in use, first from the tables of every
 * sheet and then from the saved slicer caches, and only then calls AssignIds, which needs the
 * complete set to tell free ids from taken ones. The remaining functions look things up in the
 * book and keep no state.
 */
#include "filter/pivot/saved_pivots.h"

#include <utility>

#include "filter/writer/style_tables.h"
#include "filter/writer/writer_env.h"
#include "sdk/pivot_caches.h"
#include "sdk/pivot_tables.h"
#include "sdk/sheet_names.h"
#include "sdk/slicers.h"
#include "sdk/tables.h"
#include "sdk/workbook.h"

namespace xlsb {

void SavedPivots::CollectPivotTables(const IBook& book) {
  for (i32 index = 0; index < book.SheetCount(); ++index) {
    for (const auto& table : std::as_const(book.Sheet(index)).Get<IPivotTables>().All()) {
      caches[table.cacheIndex].usedByTable = true;
    }
  }
  std::set<u32> slicedCaches;
  for (const auto& slicerCache : book.Get<ISlicerCaches>().All()) {
    const auto* source = std::get_if<PivotSlicerSource>(&slicerCache.source);
    if (!source || !IsSlicerCacheSaved(book, slicerCache)) continue;
    // Indexing alone enters the cache, so one that only slicers use is kept with usedByTable
    // false.
    caches[source->cacheIndex];
    slicedCaches.insert(source->cacheIndex);
  }
  AssignIds(book.Get<IPivotCaches>().All(), slicedCaches);
}

void SavedPivots::AssignIds(std::span<const PivotCache> models, const std::set<u32>& sliced) {
  // Starting with 0 as taken makes a slicerId of 0 count as not set, and makes 1 the lowest new
  // extension id.
  std::set<u32> ids, extensionIds{0};
  std::vector<Cache*> withoutId, withoutExtensionId;
  // New ids wait until all the old ones are known. With ids 0, 2 and 2, the lower index keeps 2
  // and the other gets 1. The pointers stay valid because map nodes do not move.
  for (auto& [index, cache] : caches) {
    const auto& model = models[index];
    if (model.id && ids.insert(*model.id).second) {
      cache.id = *model.id;
    } else {
      withoutId.push_back(&cache);
    }
    if (extensionIds.insert(model.slicerId).second) {
      cache.extensionId = model.slicerId;
    } else if (sliced.contains(index)) {
      withoutExtensionId.push_back(&cache);
    }
  }
  const auto nextFree = [](std::set<u32>& taken) {
    u32 id = 0;
    while (taken.contains(id)) ++id;
    taken.insert(id);
    return id;
  };
  for (auto* cache : withoutId) cache->id = nextFree(ids);
  for (auto* cache : withoutExtensionId) cache->extensionId = nextFree(extensionIds);
}

u32 PivotNumberFormatId(KXlsbWriterEnv& env, WStrView text) {
  return text.empty() ? 0 : env.StyleTables().UseNumFmt(text);
}

bool IsSlicerCacheSaved(const IBook& book, const SlicerCache& cache) {
  if (cache.name.empty() || cache.sourceName.empty()) return false;
  if (const auto* pivot = std::get_if<PivotSlicerSource>(&cache.source)) {
    return pivot->cacheIndex < book.Get<IPivotCaches>().All().size();
  }
  const auto* table = std::get_if<TableSlicerSource>(&cache.source);
  return table && book.Get<ITables>().Find(table->tableId);
}

bool IsSlicerSaved(const ISheet& sheet, WStrView name) {
  const auto* slicer = sheet.Get<ISlicers>().Find(name);
  const auto* cache = slicer ? sheet.Book().Get<ISlicerCaches>().Find(slicer->cacheName) : nullptr;
  return cache && IsSlicerCacheSaved(sheet.Book(), *cache);
}

bool IsPivotSourceSaved(const IBook& book, WStrView source) {
  // Without a closing bracket, find gives npos, and adding 1 wraps to 0, so nothing is removed.
  if (source.starts_with(u'[')) source.remove_prefix(source.find(u']') + 1);
  // Either name may have an exclamation mark of its own.
  for (auto mark = source.find(u'!'); mark <= kLongestSheetName;
       mark = source.find(u'!', mark + 1)) {
    const auto* sheet = book.FindSheet(source.substr(0, mark));
    if (sheet && sheet->Get<IPivotTables>().Find(source.substr(mark + 1))) return true;
  }
  return false;
}

}  // namespace xlsb
