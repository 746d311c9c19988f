/*
 * Writes pivot cache definitions as BIFF12 records, one workbook part for each cache among the
 * saved pivots, and adds a records part where the cache saves its rows. WritePivotCacheParts
 * creates the parts and hands them to a KPivotCacheDefPartWriter, whose Write lays out source,
 * fields, calculated items and extension block between one begin and one end record. Formulas go
 * through a single encoder, and the names it holds are written after the formula they belong to.
 * Lists state their count ahead of their entries, so the count and the loop after it must come
 * from the same container.
 */
#include "filter/pivot/pivot_cache_writer.h"

#include "filter/core/biff12/counted_list.h"
#include "filter/core/biff12/future_records.h"
#include "filter/pivot/pivot_area.h"
#include "filter/pivot/pivot_cache_layout.h"
#include "filter/pivot/pivot_formula_encoder.h"
#include "filter/pivot/pivot_records_writer.h"
#include "filter/pivot/pivot_source_writer.h"
#include "filter/pivot/pivot_values.h"
#include "filter/pivot/saved_pivots.h"
#include "filter/writer/writer_env.h"
#include "sdk/formulas.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

/// Fewer values take less room as records of their own.
constexpr size_t kShortestRun = 4;

/// Of a whole field, in BrtBeginPName, where the host made the name.
constexpr u16 kSumOfField = 1;

using Values = std::vector<const PivotValue*>;

// An item that is in use and not calculated can go out as a bare value, which is what lets it join
// a run. Other items need the record form that carries attribute flags.
bool NeedsAttributes(const PivotSharedItem& item) { return !item.used || item.calculated; }

class KPivotCacheDefPartWriter {
 public:
  KPivotCacheDefPartWriter(KXlsbWriterEnv& env, const PivotCache& cache, OpenXmlPart& part)
      : env_(env), cache_(cache), part_(part), out_(part), encoder_(env.Book().Get<IFormulas>()) {}

  /// An empty id stands for no records part.
  void Write(WStrView recordsId, u32 extensionId);

 private:
  void WriteBeginCacheDef(WStrView recordsId);
  void WriteFields();
  void WriteField(const PivotCacheField& field);
  void WriteSharedItems(const PivotCacheField& field);
  void WriteSharedItemValues(std::span<const PivotSharedItem> items);
  void WriteItemWithAttributes(const PivotSharedItem& item);
  void WriteItemList(const Values& values);
  void WriteGroup(const PivotCacheField& field);
  void WriteGroupRule(const PivotRangeGroupProps& range);
  void WriteGroupRule(const PivotDiscreteGroups& groups);
  void WriteGroupItems(const std::vector<PivotValue>& items);
  void WriteCalcItem(const PivotCalculatedItem& item);
  void WritePNames();
  void WritePNPair(const PivotReferenceToken& name);
  void WriteFrtBlock(u32 extensionId);

  KXlsbWriterEnv& env_;
  const PivotCache& cache_;
  OpenXmlPart& part_;
  KXlsbRecordWriter out_;
  // Shared by the formulas of fields and of calculated items. WritePNames takes its names from
  // here, so they must be written before the next formula is encoded.
  KXlsbPivotFormulaEncoder encoder_;
};

// The uid stands ahead of the begin record, and Finish comes after the end record, so an instance
// serves one call.
void KPivotCacheDefPartWriter::Write(WStrView recordsId, u32 extensionId) {
  if (cache_.uid) WriteUid(out_, ac_version::kExtended2016, *cache_.uid);
  WriteBeginCacheDef(recordsId);
  WritePivotSource(env_, part_, out_, cache_.source);
  WriteFields();
  WriteCountedList(out_, BrtBeginPCDCalcItems, BrtEndPCDCalcItems, cache_.calculatedItems,
                   [this](const auto& item) { WriteCalcItem(item); });
  WriteFrtBlock(extensionId);
  out_.WriteEmptyRecord(BrtEndPivotCacheDef);
  out_.Finish();
}

void KPivotCacheDefPartWriter::WriteBeginCacheDef(WStrView recordsId) {
  using namespace cache_def;
  const bool hasRefreshedBy = !cache_.refreshedBy.empty();
  const bool savesRecords = !recordsId.empty();
  // An invalid cache that saves records still sets the save flag, but neither the id nor its flag
  // is written.
  const bool namesRecords = savesRecords && !cache_.invalid;
  // Rows written from the cache are counted from the cache. A part saved as it was keeps the count
  // that was read, so if recordCount is 500 and no rows are held in memory, 500 goes out and not
  // 0.
  const bool writesRows = savesRecords && !SavesKeptPart(env_.Book(), cache_);
  // Gives one of the two flag bytes as they were read, or nothing for a cache that has none, in
  // which case the computed flags stand alone.
  const auto kept = [this](size_t byte) {
    return cache_.flagsAsRead ? std::optional<u32>((*cache_.flagsAsRead)[byte]) : std::nullopt;
  };
  out_.BeginRecord(BrtBeginPivotCacheDef)
      .U8(cache_.versions.lastUpdated)
      .U8(cache_.versions.leastToUpdate)
      .U8(cache_.versions.created)
      .U8(KeepUnowned(kept(0), kOwnedOptions,
                      EncodeFlags(cache_, kFlags) | kSaveData.If(savesRecords)))
      .U32(cache_.missingItemsLimit.value_or(kNoLimit))
      .F64(cache_.refreshDate)
      .U8(KeepUnowned(kept(1), kOwnedStrings,
                      kHasRefreshedBy.If(hasRefreshedBy) | kHasRecordsId.If(namesRecords)))
      .U32(writesRows ? cache_.records.rows.size() : cache_.recordCount);
  // The strings have no marker of their own. The conditions here must match those behind the two
  // flags above, and the order must stay, or a reader would take one string for the other.
  if (hasRefreshedBy) out_.WriteXLWideString(cache_.refreshedBy);
  if (namesRecords) out_.WriteXLWideString(recordsId);
  out_.EndRecord();
}

void KPivotCacheDefPartWriter::WriteFields() {
  out_.BeginRecord(BrtBeginPCDFields).U32(cache_.fields.size()).EndRecord();
  for (const auto& field : cache_.fields) WriteField(field);
  out_.WriteEmptyRecord(BrtEndPCDFields);
}

// The begin record holds the format, the names and the formula. Shared items, grouping and formula
// names then follow as blocks of their own before the end record.
void KPivotCacheDefPartWriter::WriteField(const PivotCacheField& field) {
  using namespace cache_field;
  out_.BeginRecord(BrtBeginPCDField)
      .U16(KeepUnowned(field.flagsAsRead, kOwned,
                       kInSource.If(field.inSource) | kHasCaption.If(!field.caption.empty()) |
                           kHasFormula.If(field.formula.has_value())))
      .U32(PivotNumberFormatId(env_, field.numberFormat));
  // These bytes are not interpreted here. They go back between the number format and the name,
  // where the record has its place for them.
  for (const auto byte : field.detailsAsRead) out_.U8(byte);
  out_.WriteXLWideString(field.name);
  if (!field.caption.empty()) out_.WriteXLWideString(field.caption);
  if (field.formula) out_.WriteFormula(encoder_.Encode(*field.formula));
  out_.EndRecord();
  // A field of the source gets this block even with no shared items, so that its type flags and
  // bounds are kept. Another field gets it only when it has items.
  if (field.inSource || !field.sharedItems.empty()) WriteSharedItems(field);
  // A field that is merely the base of another group has a parent but no grouping, and still needs
  // the group record to name that parent.
  if (field.grouping || field.parentField != kNoPivotField) WriteGroup(field);
  if (field.formula) WritePNames();
  out_.WriteEmptyRecord(BrtEndPCDField);
}

void KPivotCacheDefPartWriter::WriteSharedItems(const PivotCacheField& field) {
  using namespace cache_items;
  const auto& bounds = field.info.bounds;
  out_.BeginRecord(BrtBeginPCDFAtbl)
      .U16(KeepUnowned(
          field.info.flagsAsRead, kOwnedTypeFlags,
          EncodeFlags(field.info.types, kTypeFlags) | kHasBounds.If(bounds.has_value())))
      .U32(field.sharedItems.size());
  // The two numbers are present only when the bounds flag is set, which depends on the same
  // optional.
  if (bounds) out_.F64(bounds->minimum).F64(bounds->maximum);
  out_.EndRecord();
  WriteSharedItemValues(field.sharedItems);
  out_.WriteEmptyRecord(BrtEndPCDFAtbl);
}

// Gathers neighbours of one value type into runs and keeps the order of the items. For 1, 2, 3, 4,
// an unused 5 and "a", it writes a run of four numbers, a record with attributes for 5, and a
// plain record for "a".
void KPivotCacheDefPartWriter::WriteSharedItemValues(std::span<const PivotSharedItem> items) {
  Values run;
  for (const auto& item : items) {
    // The pending run must go out before an item that cannot join it, or the items would change
    // places. The exchange leaves the run empty for the next one.
    if (!run.empty() && (NeedsAttributes(item) || item.value.index() != run.front()->index())) {
      WriteItemList(std::exchange(run, {}));
    }
    if (NeedsAttributes(item)) {
      WriteItemWithAttributes(item);
    } else {
      run.push_back(&item.value);
    }
  }
  // Writes what is still pending. The run may be empty here, and then nothing is written.
  WriteItemList(run);
}

void KPivotCacheDefPartWriter::WriteItemWithAttributes(const PivotSharedItem& item) {
  WritePivotValue(out_.BeginRecord(WithAttributes(ItemRecordOf(item.value))), item.value);
  const u32 memberPropertyCount = 0;
  out_.U16(EncodeFlags(item, cache_items::kAttributes)).U32(memberPropertyCount).EndRecord();
}

void KPivotCacheDefPartWriter::WriteItemList(const Values& values) {
  const auto likeFirst = [&](const auto* value) { return value->index() == values[0]->index(); };
  // The size is tested first, so values[0] is not touched for an empty list. A value type without
  // a run code also ends up as separate records.
  const auto runType = values.size() >= kShortestRun && std::ranges::all_of(values, likeFirst)
                           ? cache_items::kRunTypes.Backward(ItemRecordOf(*values[0]))
                           : std::nullopt;
  if (!runType) {
    for (const auto* value : values) WriteItemRecord(out_, *value);
    return;
  }
  // Type and count are stated once and the bare values follow within the same record, without a
  // header for each.
  out_.BeginRecord(BrtBeginPCDIRun).U16(*runType).U32(values.size());
  for (const auto* value : values) WritePivotValue(out_, *value);
  out_.EndRecord();
  out_.WriteEmptyRecord(BrtEndPCDIRun);
}

void KPivotCacheDefPartWriter::WriteGroup(const PivotCacheField& field) {
  const auto& grouping = field.grouping;
  // Without a grouping of its own the field states no base field, and the block then holds neither
  // a rule nor items.
  out_.BeginRecord(BrtBeginPCDFGroup)
      .I32(field.parentField)
      .I32(grouping ? grouping->baseField : kNoPivotField)
      .EndRecord();
  if (grouping) {
    // The variant picks the overload: a range rule with start, end and interval, or a list of
    // discrete groups.
    std::visit([this](const auto& rule) { WriteGroupRule(rule); }, grouping->rule);
    WriteGroupItems(grouping->items);
  }
  out_.WriteEmptyRecord(BrtEndPCDFGroup);
}

void KPivotCacheDefPartWriter::WriteGroupRule(const PivotRangeGroupProps& range) {
  using namespace range_group;
  // A grouping unit that has no code is written as 0. The date flag is derived from the unit:
  // anything but Range groups dates.
  out_.BeginRecord(BrtBeginPCDFGRange)
      .U8(kGroupBy.Backward(range.groupBy).value_or(0))
      .U8(KeepUnowned(
          range.flagsAsRead, kOwned,
          EncodeFlags(range, kFlags) | kOfDates.If(range.groupBy != PivotGroupBy::Range)))
      .F64(range.start)
      .F64(range.end)
      .F64(range.interval)
      .EndRecord();
  out_.WriteEmptyRecord(BrtEndPCDFGRange);
}

void KPivotCacheDefPartWriter::WriteGroupRule(const PivotDiscreteGroups& groups) {
  out_.BeginRecord(BrtBeginPCDFGDiscrete).U32(groups.size()).EndRecord();
  for (const auto group : groups) out_.BeginRecord(BrtPCDIIndex).U32(group).EndRecord();
  out_.WriteEmptyRecord(BrtEndPCDFGDiscrete);
}

void KPivotCacheDefPartWriter::WriteGroupItems(const std::vector<PivotValue>& items) {
  if (items.empty()) return;
  Values values;
  for (const auto& item : items) values.push_back(&item);
  out_.BeginRecord(BrtBeginPCDFGItems).U32(items.size()).EndRecord();
  // Unlike shared items, these are passed as one list and not split by type. Five texts become one
  // run, while four texts and a number become five separate records.
  WriteItemList(values);
  out_.WriteEmptyRecord(BrtEndPCDFGItems);
}

void KPivotCacheDefPartWriter::WriteCalcItem(const PivotCalculatedItem& item) {
  out_.BeginRecord(BrtBeginPCDCalcItem).U32(pname::kNoField);
  out_.WriteFormula(encoder_.Encode(item.formula)).EndRecord();
  // The area works on a copy of the references, so marking them as selected leaves the item in the
  // cache unchanged.
  XlsbPivotArea area{.outline = false, .cacheIndexes = true, .references = item.references};
  for (auto& reference : area.references) reference.selected = true;
  WritePivotArea(out_, area);
  WritePNames();
  out_.WriteEmptyRecord(BrtEndPCDCalcItem);
}

void KPivotCacheDefPartWriter::WritePNames() {
  WriteCountedList(out_, BrtBeginPNames, BrtEndPNames, encoder_.PNames(), [this](const auto& name) {
    // A name for a whole field states the field here. A name for a single item states no field,
    // and the pair below carries both field and item.
    out_.BeginRecord(BrtBeginPName)
        .U32(name.item ? pname::kNoField : name.field)
        .U16(name.nameWordAsRead.value_or(kSumOfField))
        .EndRecord();
    if (name.item) WritePNPair(name);
    out_.WriteEmptyRecord(BrtEndPName);
  });
}

void KPivotCacheDefPartWriter::WritePNPair(const PivotReferenceToken& name) {
  out_.BeginRecord(BrtBeginPNPairs).U32(1).EndRecord();
  out_.BeginRecord(BrtBeginPNPair)
      .U8(EncodeFlags(name, pname::kPairFlags))
      .U32(name.field)
      .I32(*name.item)
      .EndRecord();
  out_.WriteEmptyRecord(BrtEndPNPair);
  out_.WriteEmptyRecord(BrtEndPNPairs);
}

void KPivotCacheDefPartWriter::WriteFrtBlock(u32 extensionId) {
  WriteFutureBlock(out_, frt_product::kExcel2010, [&] {
    out_.BeginRecord(BrtBeginPCD14)
        .U32(frt_header::kBlank)
        .U8(cache_.extensionFlagsAsRead)
        .U32(extensionId)
        .EndRecord();
    out_.WriteEmptyRecord(BrtEndPCD14);
  });
}

}  // namespace

// The tables are collected first, since the loop goes over the caches entered in the saved pivots.
void WritePivotCacheParts(KXlsbWriterEnv& env) {
  auto& saved = env.Pivots();
  saved.CollectPivotTables(env.Book());
  for (auto& [index, entry] : saved.caches) {
    env.ThrowIfCancelled();
    const auto& cache = env.Book().Get<IPivotCaches>().All()[index];
    auto& part = env.GetWorkbookPart().AddPivotCacheDefPart();
    // The records part is added before the definition is written, because the definition has to
    // state its id. The rows themselves follow afterwards.
    auto* recordsPart = SavesRecords(cache) ? &part.AddPart(PartKind::PivotCacheRecords) : nullptr;
    KPivotCacheDefPartWriter(env, cache, part)
        .Write(recordsPart ? part.IdOf(*recordsPart) : WStr(), entry.extensionId);
    if (recordsPart) WritePivotCacheRecords(env.Book(), cache, *recordsPart);
    // Leaves the finished part with the saved entry, so that it can be found from the cache index.
    entry.part = &part;
  }
}

}  // namespace xlsb
