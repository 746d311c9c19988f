/*
 * Reads where a pivot cache gets its data: a connection, a scenario, a worksheet reference or a
 * consolidation of several ranges. Read looks at the type in the current record first, and
 * otherwise goes by the record that follows. The methods share one record reader and move it
 * forward, so they must run in the order of the records in the part. ReadReference serves both a
 * single range and each set of a consolidation.
 */
#include "filter/pivot/pivot_source_reader.h"

#include "filter/core/biff12/record_reader.h"
#include "filter/core/import_context.h"
#include "filter/core/link_targets.h"
#include "filter/pivot/pivot_cache_layout.h"
#include "filter/pivot/source_address.h"
#include "filter/reader/imported_links.h"
#include "sdk/package.h"

namespace xlsb {
namespace {

using namespace cache_source;

class KPivotSourceReader {
 public:
  KPivotSourceReader(KXlsbImportContext& context, const OpenXmlPart& part,
                     KXlsbRecordReader& records)
      : context_(context), part_(part), records_(records) {}

  PivotSource Read() {
    auto fields = records_.Fields();
    const auto type = static_cast<Type>(fields.U32());
    // The connection's id follows the type in the same record, so the same cursor goes on to read
    // it.
    if (type == Type::Connection) return FindConnection(fields.U32());
    if (type == Type::Scenario) return PivotScenarioSource{};
    if (records_.NextIf(BrtBeginPCDSRange)) return ReadReference(records_.Fields());
    if (records_.NextIf(BrtBeginPCDSConsol)) return ReadConsolidation();
    // With neither record next, the source stays empty, as it does for a connection id that is not
    // found.
    return {};
  }

 private:
  PivotSource FindConnection(u32 id) const {
    const auto connection = context_.Links().FindConnection(id);
    return connection ? PivotSource(PivotConnectionSource{*connection}) : PivotSource();
  }

  PivotWorksheetSource ReadReference(FieldCursor fields) const {
    const auto flags = fields.U16();
    const bool isName = kIsName.In(flags);
    const auto strings = fields.U8();
    // The two strings take up bytes only when their bits are set, and they stand before the
    // target. Each must be read in this order, or the target would begin at the wrong place.
    auto sheetName = kHasSheet.In(strings) ? fields.ReadXLWideString() : WStr();
    const auto id = kHasRelationshipId.In(strings) ? fields.ReadXLWideString() : WStr();
    auto target = isName ? fields.ReadXLWideString() : BuildCellRangeText(fields.Rfx());
    // A cut record loses its target, but the sheet and book still go into the address.
    if (fields.Overran()) target.clear();
    // A leading equals sign is not part of the target: =Sales becomes Sales.
    if (target.starts_with(u'=')) target.erase(0, 1);
    if (!sheetName.empty()) sheetName = context_.ValidateSheetName(sheetName);
    const auto* relationship = part_.FindRelationship(id);
    const auto book = relationship ? context_.ResolveBookPath(*relationship) : BookLocation();
    return {BuildCacheSourceAddress(book.path, sheetName, target), book.anchor, flags, strings};
  }

  /// Reads the entries of the list that the current record begins, and keeps as many as it counts.
  template <class Entry>
  std::vector<Entry> ReadEntries(RecordType begin, RecordType end,
                                 Entry (KPivotSourceReader::*readEntry)()) {
    // The count is in the record that begins the list, so it is read before NextIf moves on.
    const size_t count = records_.Fields().U32();
    std::vector<Entry> entries;
    while (records_.NextIf(begin)) {
      auto entry = (this->*readEntry)();
      // Entries beyond the count are read all the same, to move the reader past them: a count of 1
      // with three entries keeps the first and consumes the rest.
      if (entries.size() < count) entries.push_back(std::move(entry));
      records_.NextIf(end);
    }
    return entries;
  }

  WStr ReadPageItem() { return records_.Fields().ReadXLWideString(); }

  std::vector<WStr> ReadPage() {
    return ReadEntries(BrtBeginPCDSCPItem, BrtEndPCDSCPItem, &KPivotSourceReader::ReadPageItem);
  }

  PivotConsolidationSet ReadSet() {
    auto fields = records_.Fields();
    PivotConsolidationSet set;
    for (auto& item : set.pageItems) item = fields.I32();
    // The reference follows the page items in the same record, so the cursor is handed on from
    // where they end.
    set.data = ReadReference(fields);
    return set;
  }

  PivotConsolidationSource ReadConsolidation() {
    PivotConsolidationSource source;
    source.automaticPage = kAutomaticPage.In(records_.Fields().U8());
    if (records_.NextIf(BrtBeginPCDSCPages)) {
      source.pages = ReadEntries(BrtBeginPCDSCPage, BrtEndPCDSCPage, &KPivotSourceReader::ReadPage);
      // Unless the end of the pages is consumed, the check for the sets below would meet it
      // instead and find none.
      records_.NextIf(BrtEndPCDSCPages);
    }
    if (records_.NextIf(BrtBeginPCDSCSets)) {
      source.sets = ReadEntries(BrtBeginPCDSCSet, BrtEndPCDSCSet, &KPivotSourceReader::ReadSet);
    }
    // The indexes can be checked only now, with the pages at hand. Without pages, each of them
    // becomes -1.
    for (auto& set : source.sets) DropUnknownPageItems(set, source.pages);
    return source;
  }

  static void DropUnknownPageItems(PivotConsolidationSet& set,
                                   const std::vector<std::vector<WStr>>& pages) {
    for (size_t page = 0; page < set.pageItems.size(); ++page) {
      auto& item = set.pageItems[page];
      // For a page of two items, 0 and 1 stay and 2 becomes -1, so an index that is left always
      // points into its page. The page is tested first because pages[page] must exist before its
      // size is taken.
      if (page >= pages.size() || item < 0 || item >= std::ssize(pages[page])) item = -1;
    }
  }

  KXlsbImportContext& context_;
  const OpenXmlPart& part_;
  KXlsbRecordReader& records_;
};

}  // namespace

PivotSource ReadPivotSource(KXlsbImportContext& context, const OpenXmlPart& part,
                            KXlsbRecordReader& records) {
  return KPivotSourceReader(context, part, records).Read();
}

}  // namespace xlsb
