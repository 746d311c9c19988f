/*
 * Turns the slicer parts of an xlsb package into the host's model: one entry point fills a
 * SlicerCache for the book, the other adds slicers to a sheet. The cache handler gathers its
 * records into one cache_ and hands it over after BrtEndSlicerCache has been reached, so a part
 * without that record adds no cache. Slicers, by contrast, join the sheet one by one as they are
 * read. Raw flag bytes are stored beside the decoded values, in the AsRead fields, which
 * slicer_writer.cpp passes to KeepUnowned on a save.
 */
#include "filter/pivot/slicer_reader.h"

#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/pivot/imported_pivots.h"
#include "filter/pivot/slicer_layout.h"
#include "sdk/package.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using namespace slicer_source;

class KSlicerCachePartHandler {
 public:
  explicit KSlicerCachePartHandler(KXlsbImportContext& context) : context_(context) {}

  void Read(IStream& stream) {
    using Self = KSlicerCachePartHandler;
    static constexpr auto kHandlers = MakeHandlerMap<Self>({
        {BrtBeginSlicerCacheDef, &Self::OnBrtBeginSlicerCacheDef},
        {BrtSlicerCachePivotTables, &Self::OnBrtSlicerCachePivotTables},
        {BrtBeginSlicerCacheNative, &Self::OnBrtBeginSlicerCacheNative},
        {BrtSlicerCacheNativeItem, &Self::OnBrtSlicerCacheNativeItem},
        {BrtBeginTableSlicerCache, &Self::OnBrtBeginTableSlicerCache},
        {BrtSlicerCacheHideItemsWithNoData, &Self::OnBrtSlicerCacheHideItemsWithNoData},
        {BrtUid, &Self::OnBrtUid},
    });
    KXlsbRecordReader records(context_.GetProgressCallback());
    records.Attach(stream);
    if (!kHandlers.ReadThrough(BrtEndSlicerCache, *this, records)) Throw(kDamagedPart);
    // A cache without a name or a source name is dropped quietly, while a part without its end
    // record throws.
    if (cache_.name.empty() || cache_.sourceName.empty()) return;
    context_.Book().Get<ISlicerCaches>().Add(std::move(cache_));
  }

 private:
  void OnBrtUid(FieldCursor fields) { cache_.uid = ReadUid(fields); }

  void OnBrtBeginSlicerCacheDef(FieldCursor fields) {
    cache_.name = fields.ReadXLWideString();
    cache_.sourceName = fields.ReadXLWideString();
  }

  void OnBrtSlicerCachePivotTables(FieldCursor fields) {
    // An entry takes at least eight bytes, the tab id and the length word of its string, and that
    // is the size given to Count.
    for (auto count = fields.Count(2 * sizeof(u32)); count > 0; --count) {
      const auto tabId = fields.I32();
      auto name = fields.ReadXLWideString();
      // Tested after both fields are read, so that a skipped entry still leaves the cursor at the
      // start of the next one.
      if (tabId < 0 || name.empty()) continue;
      cache_.pivotTables.push_back({static_cast<u32>(tabId), std::move(name)});
    }
  }

  void OnBrtBeginSlicerCacheNative(FieldCursor fields) {
    fields.Skip(frt_header::kBlankSize);
    const auto cacheIndex = context_.Pivots().GetPivotCacheOfSlicer(fields.U32());
    const auto flags = fields.U8();
    ReadSettings(flags);
    // Without a matching pivot cache the source stays as it was, and OnBrtSlicerCacheNativeItem
    // then passes over the items. The settings are kept either way.
    if (cacheIndex) cache_.source = PivotSlicerSource{*cacheIndex, kShowMissingItems.In(flags)};
  }

  void OnBrtSlicerCacheNativeItem(FieldCursor fields) {
    auto* source = std::get_if<PivotSlicerSource>(&cache_.source);
    if (!source) return;
    source->items.resize(fields.Count(kItemSize));
    for (auto& item : source->items) {
      item.index = fields.U32();
      item.flagsAsRead = fields.U8();
      DecodeFlags(*item.flagsAsRead, kItemFlags, item);
    }
  }

  void OnBrtBeginTableSlicerCache(FieldCursor fields) {
    fields.Skip(frt_header::kBlankSize);
    // The column id precedes the table id in the record, so it is read into a local first.
    const auto columnId = fields.U32();
    cache_.source = TableSlicerSource{.tableId = fields.U32(), .columnId = columnId};
    ReadSettings(fields.U8());
  }

  void OnBrtSlicerCacheHideItemsWithNoData(FieldCursor fields) {
    fields.Skip(frt_header::kBlankSize);
    // Has to come after the record that calls ReadSettings, which assigns crossFilter and would
    // undo this. A clear bit leaves the choice from the settings in place.
    if (kHideItems.In(fields.U8())) cache_.crossFilter = SlicerCrossFilter::HideItemsWithoutData;
  }

  void ReadSettings(u8 flags) {
    cache_.settingsAsRead = flags;
    // A number that the table does not know falls back to the natural order, while settingsAsRead
    // still holds the original bits.
    cache_.sortOrder = kSortOrders.Forward(kSortOrder.In(flags)).value_or(SlicerSortOrder::Natural);
    cache_.crossFilter =
        kCrossFilters.Forward(kCrossFilter.In(flags)).value_or(SlicerCrossFilter::None);
    cache_.sortByCustomLists = kSortByCustomLists.In(flags);
  }

  KXlsbImportContext& context_;
  SlicerCache cache_;
};

Slicer DecodeSlicer(FieldCursor fields) {
  Slicer slicer;
  const auto flags = fields.U8();
  DecodeFlags(flags, slicer_view::kFlags, slicer);
  slicer.flagsAsRead = flags;
  slicer.firstVisibleItem = fields.U32();
  slicer.columnCount = fields.U32();
  slicer.level = fields.U32();
  slicer.rowHeight = fields.I32();
  slicer.name = fields.ReadXLWideString();
  slicer.cacheName = fields.ReadXLWideString();
  // The two strings are present only when their bits are set. With kHasStyle alone, the string
  // right after the cache name is the style, and reading a caption regardless would swallow it.
  if (slicer_view::kHasCaption.In(flags)) {
    slicer.caption = fields.ReadXLWideString();
    // Tells a caption that is present but empty from one that is absent; WriteSlicer needs this to
    // set the same flag again.
    slicer.emptyCaptionAsRead = slicer.caption.empty();
  }
  if (slicer_view::kHasStyle.In(flags)) slicer.styleName = fields.ReadXLWideString();
  return slicer;
}

}  // namespace

void ReadSlicerCachePart(KXlsbImportContext& context, OpenXmlPart& part) {
  KSlicerCachePartHandler(context).Read(*part.GetStream());
}

void ReadSlicerPart(KXlsbImportContext& context, OpenXmlPart& part, ISheet& sheet) {
  KXlsbRecordReader records(context.GetProgressCallback());
  records.Attach(*part.GetStream());
  // Each slicer's uid comes before it.
  std::optional<GUID> uid;
  while (records.Next()) {
    if (records.Type() == BrtEndSlicers) return;
    if (records.Type() == BrtUid) uid = ReadUid(records.Fields());
    if (records.Type() == BrtBeginSlicer) {
      auto slicer = DecodeSlicer(records.Fields());
      // Clears the uid as it is taken, so that a slicer without a BrtUid of its own does not
      // inherit the previous one's.
      slicer.uid = std::exchange(uid, std::nullopt);
      sheet.Get<ISlicers>().Add(std::move(slicer));
    }
  }
  // Reached when the records run out before BrtEndSlicers. The slicers read until then are already
  // on the sheet.
  Throw(kDamagedPart);
}

}  // namespace xlsb
