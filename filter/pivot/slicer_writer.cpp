/*
 * Writes slicer caches, the slicers of each sheet and the sheet's reference to them as BIFF12
 * records. WriteSlicerCaches gives each saved cache its own workbook part through a
 * KSlicerCacheWriter and notes the part in env.Pivots(), in separate lists for table and pivot
 * sources. For a sheet, WriteSheetSlicers puts the saved slicers in one part, and WriteSlicerList
 * then looks that part up to refer to it, so the two must run in this order. Field order and flag
 * use mirror slicer_reader.cpp, and a change on one side needs the same change on the other.
 */
#include "filter/pivot/slicer_writer.h"

#include "filter/core/biff12/frt_header.h"
#include "filter/core/biff12/future_records.h"
#include "filter/pivot/saved_pivots.h"
#include "filter/pivot/slicer_layout.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"
#include "sdk/pivot_tables.h"

namespace xlsb {
namespace {

using namespace slicer_source;

// Serves one cache and one call of WriteSlicerCacheDef, which ends by finishing the part's record
// stream.
class KSlicerCacheWriter {
 public:
  KSlicerCacheWriter(KXlsbWriterEnv& env, const SlicerCache& cache, OpenXmlPart& part)
      : env_(env), cache_(cache), out_(part) {}

  void WriteSlicerCacheDef() {
    out_.WriteEmptyRecord(BrtBeginSlicerCache);
    if (cache_.uid) WriteUid(out_, ac_version::kLaterUids, *cache_.uid);
    out_.BeginRecord(BrtBeginSlicerCacheDef)
        .WriteXLWideString(cache_.name)
        .WriteXLWideString(cache_.sourceName)
        .EndRecord();
    WritePivotTables();
    if (const auto* pivot = std::get_if<PivotSlicerSource>(&cache_.source)) {
      WriteNativeItems(*pivot);
    } else {
      // std::get throws if the variant holds neither source, so such a cache must be filtered out
      // before it gets here; WriteSlicerCaches does this by asking IsSlicerCacheSaved.
      WriteTableSlicerCache(std::get<TableSlicerSource>(cache_.source));
    }
    // Follows the source's records because the reader takes crossFilter from their settings byte
    // first and lets this record override it.
    if (cache_.crossFilter == SlicerCrossFilter::HideItemsWithoutData) WriteHideItemsWithNoData();
    out_.WriteEmptyRecord(BrtEndSlicerCacheDef);
    out_.WriteEmptyRecord(BrtEndSlicerCache);
    out_.Finish();
  }

 private:
  void WritePivotTables() {
    // Works on a copy, since the cache is const and the count precedes the entries. Tables whose
    // sheet or pivot table can no longer be found are removed before counting: of three tables
    // with one deleted, the record says 2 and lists two. With none left it is still written, with
    // a count of 0.
    auto tables = cache_.pivotTables;
    std::erase_if(tables, [this](const SlicedPivotTable& table) {
      const auto* sheet = env_.Book().FindSheetByTabId(table.sheetTabId);
      return !sheet || !sheet->Get<IPivotTables>().Find(table.name);
    });
    out_.BeginRecord(BrtSlicerCachePivotTables).U32(tables.size());
    for (const auto& table : tables) out_.U32(table.sheetTabId).WriteXLWideString(table.name);
    out_.EndRecord();
  }

  void WriteNativeItems(const PivotSlicerSource& source) {
    // The file refers to the pivot cache by its extensionId, not by cacheIndex, which is only a
    // position in the saved caches; these must therefore be filled beforehand. kShowMissingItems
    // joins the owned bits here alone, because table slicers have no such setting.
    out_.BeginRecord(BrtBeginSlicerCacheNative)
        .U32(frt_header::kBlank)
        .U32(env_.Pivots().caches.at(source.cacheIndex).extensionId)
        .U8(KeepUnowned(cache_.settingsAsRead, kOwnedSettings | kShowMissingItems.Mask(),
                        SettingsFlags() | kShowMissingItems.If(source.showMissingItems)))
        .EndRecord();
    out_.BeginRecord(BrtSlicerCacheNativeItem).U32(source.items.size());
    for (const auto& item : source.items) {
      // Index, then flag byte, is the layout that OnBrtSlicerCacheNativeItem reads back for each
      // item.
      out_.U32(item.index)
          .U8(KeepUnowned(item.flagsAsRead, kOwnedItemFlags, EncodeFlags(item, kItemFlags)));
    }
    out_.EndRecord();
    out_.WriteEmptyRecord(BrtEndSlicerCacheNative);
  }

  void WriteTableSlicerCache(const TableSlicerSource& source) {
    WriteFutureBlock(out_, frt_product::kExcel2013, [&] {
      out_.BeginRecord(BrtBeginTableSlicerCache)
          .U32(frt_header::kBlank)
          .U32(source.columnId)
          .U32(source.tableId)
          .U8(KeepUnowned(cache_.settingsAsRead, kOwnedSettings, SettingsFlags()))
          .EndRecord();
      out_.WriteEmptyRecord(BrtEndTableSlicerCache);
    });
  }

  void WriteHideItemsWithNoData() {
    WriteFutureBlock(out_, frt_product::kExcel2013, [this] {
      out_.BeginRecord(BrtSlicerCacheHideItemsWithNoData)
          .U32(frt_header::kBlank)
          .U32(kHideItems.Mask())
          .EndRecord();
    });
  }

  // Builds the settings that both kinds of source share. A sort order or cross filter that has no
  // number in its table is written as 0.
  u32 SettingsFlags() const {
    return kSortOrder.With(kSortOrders.Backward(cache_.sortOrder).value_or(0)) |
           kCrossFilter.With(kCrossFilters.Backward(cache_.crossFilter).value_or(0)) |
           kSortByCustomLists.If(cache_.sortByCustomLists);
  }

  KXlsbWriterEnv& env_;
  const SlicerCache& cache_;
  KXlsbRecordWriter out_;
};

void WriteSlicer(KXlsbRecordWriter& out, const Slicer& slicer) {
  using namespace slicer_view;
  // A caption counts as present when it has text or when it was read as an empty string, so the
  // latter is written again with its flag. An empty style name means no style.
  const bool hasCaption = !slicer.caption.empty() || slicer.emptyCaptionAsRead;
  const bool hasStyle = !slicer.styleName.empty();
  // The uid has to precede its slicer, as ReadSlicerPart gives a uid to the next BrtBeginSlicer.
  if (slicer.uid) WriteUid(out, ac_version::kLaterUids, *slicer.uid);
  out.BeginRecord(BrtBeginSlicer)
      .U8(KeepUnowned(
          slicer.flagsAsRead, kOwned,
          EncodeFlags(slicer, kFlags) | kHasCaption.If(hasCaption) | kHasStyle.If(hasStyle)))
      .U32(slicer.firstVisibleItem)
      .U32(slicer.columnCount)
      .U32(slicer.level)
      .I32(slicer.rowHeight)
      .WriteXLWideString(slicer.name)
      .WriteXLWideString(slicer.cacheName);
  // These tests must agree with the flag bits written above, since the reader decides by the bits
  // which strings to expect.
  if (hasCaption) out.WriteXLWideString(slicer.caption);
  if (hasStyle) out.WriteXLWideString(slicer.styleName);
  out.EndRecord();
  out.WriteEmptyRecord(BrtEndSlicer);
}

}  // namespace

void WriteSlicerCaches(KXlsbWriterEnv& env) {
  auto& saved = env.Pivots();
  for (const auto& cache : env.Book().Get<ISlicerCaches>().All()) {
    if (!IsSlicerCacheSaved(env.Book(), cache)) continue;
    // The part is held by reference because its address goes into the saved lists below; a copy
    // would leave them pointing at a local.
    auto& part = env.GetWorkbookPart().AddSlicerCachePart();
    KSlicerCacheWriter(env, cache, part).WriteSlicerCacheDef();
    const bool ofTable = std::holds_alternative<TableSlicerSource>(cache.source);
    (ofTable ? saved.tableSlicerCaches : saved.pivotSlicerCaches).push_back(&part);
  }
}

void WriteSheetSlicers(const SheetTarget& target) {
  const auto slicers = target.sheet.Get<ISlicers>().All();
  const auto isSaved = [&](const Slicer& slicer) {
    return IsSlicerSaved(target.sheet, slicer.name);
  };
  // Leaves before a part is added, so that a sheet without saved slicers gets no empty part and
  // WriteSlicerList finds nothing to refer to.
  if (std::ranges::none_of(slicers, isSaved)) return;

  KXlsbRecordWriter out(target.part.AddSlicerPart());
  out.WriteEmptyRecord(BrtBeginSlicers);
  for (const auto& slicer : slicers) {
    if (isSaved(slicer)) WriteSlicer(out, slicer);
  }
  out.WriteEmptyRecord(BrtEndSlicers);
  out.Finish();
}

void WriteSlicerList(const SheetTarget& target) {
  const auto* part = target.part.FindPart(PartKind::Slicer);
  if (!part) return;
  auto& out = target.out;
  WriteFutureBlock(out, frt_product::kExcel2010, [&] {
    out.WriteEmptyRecord(BrtBeginSlicersEx);
    // One relationship id is enough for the whole sheet, as its slicers share a single part.
    BeginRelationshipRecord(out, BrtBeginSlicerEx, target.part.IdOf(*part)).EndRecord();
    out.WriteEmptyRecord(BrtEndSlicerEx);
    out.WriteEmptyRecord(BrtEndSlicersEx);
  });
}

}  // namespace xlsb
