/*
 * Saves the pivot tables of a workbook, one package part for each table. WritePivotTableParts
 * walks the sheets, links each new part to the part of its cache and runs a KPivotTablePartWriter
 * on it, whose Write method emits the records in a fixed order. The caches must be saved before
 * this, since their parts and ids are looked up here. Flag words combine bits computed from the
 * model with the remaining bits as they were read. What a field's record says about its axes,
 * formula and filters is gathered beforehand from the rest of the table and from the cache.
 */
#include "filter/pivot/pivot_table_writer.h"

#include <utility>

#include "filter/core/biff12/counted_list.h"
#include "filter/core/biff12/future_records.h"
#include "filter/pivot/pivot_area.h"
#include "filter/pivot/pivot_filters.h"
#include "filter/pivot/pivot_table_layout.h"
#include "filter/pivot/saved_pivots.h"
#include "filter/writer/dxf_list.h"
#include "filter/writer/style_tables.h"
#include "filter/writer/table_style_client.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"
#include "sdk/pivot_caches.h"

namespace xlsb {
namespace {

constexpr i32 kNone = -1;

/// What the rest of the table, and its cache, say about a field.
struct FieldUse {
  // Bits from AxisBit. The data bit can stand beside the bit of another axis.
  u32 axes = 0;
  bool calculated = false;
  bool filteredByValue = false;
};

// The result runs parallel to table.fields.
std::vector<FieldUse> FieldUsesOf(const PivotTable& table, const PivotCache& cache) {
  std::vector<FieldUse> uses(table.fields.size());
  // Takes the writes for indexes that are not fields of the table, so the loops below need no
  // checks of their own.
  FieldUse ofNoField;
  const auto useOf = [&](i32 field) -> FieldUse& {
    return field >= 0 && field < std::ssize(uses) ? uses[field] : ofNoField;
  };
  // Rows, columns and pages assign the bits, while data fields add theirs. The data loop must
  // therefore come last, or a field that is both on the rows and summed would lose its data bit.
  for (const auto field : table.rows.fields) useOf(field).axes = AxisBit(PivotAxis::Rows);
  for (const auto field : table.columns.fields) useOf(field).axes = AxisBit(PivotAxis::Columns);
  for (const auto& page : table.pageFields) useOf(page.field).axes = AxisBit(PivotAxis::Page);
  for (const auto& data : table.dataFields)
    useOf(data.sourceField).axes |= AxisBit(PivotAxis::Data);
  for (const auto& filter : table.filters) {
    // One filter by value is enough to mark the field, whatever its other filters are.
    useOf(filter.field).filteredByValue |= UsesDataField(filter.type);
  }
  // The table and the cache may differ in their number of fields. A field beyond the cache's end
  // counts as not calculated.
  for (size_t i = 0; i < std::min(uses.size(), cache.fields.size()); ++i) {
    uses[i].calculated = cache.fields[i].formula.has_value();
  }
  return uses;
}

// Maps no summary to 1 and summary n to n + 2, so summary 3 becomes 5. SetLineType in the reader
// undoes this.
u32 SubtotalType(std::optional<PivotSummary> summary) {
  return summary ? sx_item::kFirstSummary + static_cast<u32>(*summary)
                 : sx_item::kAutomaticSubtotal;
}

// A field with subtotals of its own shows those, though it may also keep the automatic one.
std::vector<u32> SubtotalTypes(const PivotSubtotals& subtotals) {
  if (subtotals.summaries.none()) {
    return subtotals.automatic ? std::vector{sx_item::kAutomaticSubtotal} : std::vector<u32>{};
  }
  std::vector<u32> types;
  for (size_t i = 0; i < subtotals.summaries.size(); ++i) {
    if (subtotals.summaries[i]) types.push_back(SubtotalType(static_cast<PivotSummary>(i)));
  }
  return types;
}

/// Summaries need their subtotal items, which a field without items cannot have.
PivotSubtotals SavedSubtotals(const PivotFieldInfo& field) {
  const auto& subtotals = field.subtotals;
  if (!field.items.empty()) return subtotals;
  // Any summaries collapse into the automatic subtotal, so the field still shows one. WriteItems
  // can use the field's own subtotals, because it is called only for fields with items, where both
  // agree.
  return {.automatic = subtotals.automatic || subtotals.summaries.any()};
}

u32 LineType(const PivotLine& line) {
  switch (line.kind) {
    case PivotLineKind::Blank: return sx_item::kBlank;
    case PivotLineKind::GrandTotal: return sx_item::kGrandTotal;
    case PivotLineKind::Subtotal: return SubtotalType(line.summary);
    case PivotLineKind::Data: break;
  }
  return sx_item::kData;
}

// The record types in which the two axes differ, so that WriteAxis can serve both.
struct AxisRecords {
  RecordType beginFields;
  RecordType endFields;
  RecordType beginLines;
  RecordType endLines;
};

constexpr AxisRecords kRowRecords{BrtBeginISXVDRws, BrtEndISXVDRws, BrtBeginSXLIRws, BrtEndSXLIRws};
constexpr AxisRecords kColumnRecords{BrtBeginISXVDCols, BrtEndISXVDCols, BrtBeginSXLICols,
                                     BrtEndSXLICols};

// Writes a single table. It refers to the table and the environment without owning them, so both
// must outlive it.
class KPivotTablePartWriter {
 public:
  KPivotTablePartWriter(KXlsbWriterEnv& env, const PivotTable& table, OpenXmlPart& part)
      : env_(env), table_(table), out_(part) {}

  void Write();

 private:
  void WriteView();
  void WriteLocation();
  void WriteFields();
  void WriteField(const PivotFieldInfo& field, const FieldUse& use);
  void WriteFieldRecord(const PivotFieldInfo& field, const FieldUse& use);
  void WriteItems(const PivotFieldInfo& field);
  void WriteItem(u32 type, const PivotItemInfo& item);
  void WriteAxis(const PivotAxisLayout& axis, const AxisRecords& records);
  void WriteLine(const PivotLine& line);
  void WritePageFields();
  void WriteDataField(const PivotDataFieldInfo& field);
  void WriteDataFieldExtensions(const PivotDataFieldInfo& field, u32 showAs);
  void WriteFormats();
  void WriteChartFormats();
  void WriteConditionalFormats();
  void WriteViewExtension();

  // Writes nothing at all for an empty text, not even a length. Callers must clear the matching
  // kHasName bit by the same test, or a reader would look for a text that is not there.
  void WriteTextIfAny(WStrView text) {
    if (!text.empty()) out_.WriteXLWideString(text);
  }

  KXlsbWriterEnv& env_;
  const PivotTable& table_;
  KXlsbRecordWriter out_;
};

// The view stays open from WriteView to BrtEndSXView, and everything between is nested in it. The
// table's id has to precede the view, because the reader takes it for the table only there.
void KPivotTablePartWriter::Write() {
  if (table_.uid) WriteUid(out_, ac_version::kExtended2016, *table_.uid);
  WriteView();
  WriteLocation();
  WriteFields();
  WriteAxis(table_.rows, kRowRecords);
  WriteAxis(table_.columns, kColumnRecords);
  WritePageFields();
  WriteCountedList(out_, BrtBeginSXDIs, BrtEndSXDIs, table_.dataFields,
                   [this](const auto& field) { WriteDataField(field); });
  WriteFormats();
  WriteChartFormats();
  WriteConditionalFormats();
  WriteTableStyleClient(out_, table_.style, env_.Book().Get<ITableStyles>(), true);
  WriteCountedList(out_, BrtBeginSXFilters, BrtEndSXFilters, table_.filters,
                   [this](const auto& filter) { WritePivotFilter(out_, filter); });
  WriteViewExtension();
  WriteForeignBlocks(out_, table_.laterBlocks);
  out_.WriteEmptyRecord(BrtEndSXView);
  out_.Finish();
}

// Writes the three flag words, the fixed fields and the texts in the order in which ReadView takes
// them. The indent is stored less one, so 1 becomes 0, and 0 becomes all ones, which is read back
// as no indent.
void KPivotTablePartWriter::WriteView() {
  using namespace sx_view;
  const auto& options = table_.options;
  // Gives one flag word as read, or nothing for a table that did not come from a file.
  const auto kept = [this](size_t word) {
    return table_.viewFlagsAsRead ? std::optional((*table_.viewFlagsAsRead)[word]) : std::nullopt;
  };
  // A table made here can be changed in every way, and fills its printed pages as Excel's do.
  const u32 display = KeepUnowned(
      kept(0), kCreatedVersion.Mask() | MaskOf(kDisplayFlags) | kIndent.Mask(),
      kCreatedVersion.With(table_.versions.created) | EncodeFlags(options, kDisplayFlags) |
          kLabelSeveralPageItems.Mask() | kIndent.With(options.compactIndent - 1));
  // A text is written when it has content, or when the record that was read held it as an empty
  // text. Both the flag bits and the texts below use this test, which keeps them in step.
  const auto present = [this, &options](size_t text) {
    return !(options.*kOptionalTexts[text].text).empty() || table_.emptyTextsAsRead[text];
  };
  // Indexed by flag word, like the row's word member. The masks cover the bits of all optional
  // texts, so a bit that was read for a text since removed is cleared.
  std::array<u32, 3> textMasks{};
  std::array<u32, 3> textBits{};
  for (size_t i = 0; i < std::size(kOptionalTexts); ++i) {
    const auto& row = kOptionalTexts[i];
    textMasks[row.word] |= row.flag.Mask();
    // For errorText, which is inverted, a present text gives true != true and leaves the bit
    // clear, while a missing one sets it. For tableStyle it is the other way round.
    textBits[row.word] |= row.flag.If(present(i) != row.inverted);
  }
  // The wizard, the field dialog, the repeated items and the other bits missing from the mask are
  // defaults for new tables; a table that was read keeps its own. kHasDataCaption is in the mask
  // and always set, because the caption is written even when it is empty.
  const u32 content = KeepUnowned(
      kept(kContentWord), MaskOf(kContentFlags) | kHasDataCaption.Mask() | textMasks[kContentWord],
      EncodeFlags(options, kContentFlags) | kEnableWizard.Mask() | kEnableFieldDialog.Mask() |
          kAlwaysSet.Mask() | kRepeatItemsOnPrintedPages.Mask() | kAutoFormatSetsSizes.Mask() |
          kHasDataCaption.Mask() | textBits[kContentWord]);
  const u32 layout = KeepUnowned(kept(kLayoutWord), MaskOf(kLayoutFlags) | textMasks[kLayoutWord],
                                 EncodeFlags(options, kLayoutFlags) | textBits[kLayoutWord]);
  // The cache is named by the id it was saved under, not by its index in the workbook. The lookup
  // with at() throws if no cache was saved for the table.
  out_.BeginRecord(BrtBeginSXView)
      .U32(display)
      .U32(content)
      .U32(layout)
      .U8(AxisBit(options.dataOnRows ? PivotAxis::Rows : PivotAxis::Columns))
      .U8(options.pageFieldsPerLine)
      .U8(table_.versions.lastUpdated)
      .U8(table_.versions.leastToUpdate)
      .I32(options.dataPosition)
      .U32(table_.autoFormatAsRead.value_or(kDefaultAutoFormat))
      .U32(options.nextChartFormatId)
      .U32(env_.Pivots().caches.at(table_.cacheIndex).id)
      .WriteXLWideString(table_.name)
      .WriteXLWideString(options.dataCaption);
  // The texts must follow in the order of kOptionalTexts, since the record has no other mark of
  // which is which.
  for (size_t i = 0; i < std::size(kOptionalTexts); ++i) {
    if (present(i)) out_.WriteXLWideString(options.*kOptionalTexts[i].text);
  }
  out_.EndRecord();
}

// Turns the model's offsets back into absolute positions: with a first row of 4, an offset of 2 is
// written as 6.
void KPivotTablePartWriter::WriteLocation() {
  const auto& location = table_.location;
  auto range = location.range;
  // Only the end of the range is limited to the last row and column; its start is written as it
  // is.
  range.lastRow = std::min(range.lastRow, kLastRow);
  range.lastColumn = std::min(range.lastColumn, kLastColumn);
  // The sums are formed in 64 bits, so that a large offset cannot overflow a 32-bit addition.
  out_.BeginRecord(BrtBeginSXLocation)
      .Rfx(range)
      .I32(i64{range.firstRow} + location.firstHeaderRow)
      .I32(i64{range.firstRow} + location.firstDataRow)
      .I32(i64{range.firstColumn} + location.firstDataColumn)
      .U32(location.pageFieldRows)
      .U32(location.pageFieldColumns)
      .EndRecord();
  out_.WriteEmptyRecord(BrtEndSXLocation);
}

void KPivotTablePartWriter::WriteFields() {
  const auto uses = FieldUsesOf(table_, env_.Book().Get<IPivotCaches>().All()[table_.cacheIndex]);
  // Steps along with the fields, which works because uses has one entry for each field, in the
  // same order.
  auto use = uses.begin();
  WriteCountedList(out_, BrtBeginSXVDs, BrtEndSXVDs, table_.fields,
                   [&](const auto& field) { WriteField(field, *use++); });
}

// Everything about the field stands between its begin record, which WriteFieldRecord writes, and
// BrtEndSXVD. The reader depends on this order: it takes a sort scope only after the field record
// has told it that the field is sorted.
void KPivotTablePartWriter::WriteField(const PivotFieldInfo& field, const FieldUse& use) {
  WriteFieldRecord(field, use);
  if (!field.items.empty()) WriteItems(field);
  if (field.sortOrder != PivotSortOrder::Manual && field.sortScope) {
    out_.WriteEmptyRecord(BrtBeginAutoSortScope);
    WritePivotArea(out_, *field.sortScope);
    out_.WriteEmptyRecord(BrtEndAutoSortScope);
  }
  // An extension that was read is written again even without repeated labels, so that its other
  // bits and its second word survive.
  if (field.repeatLabels || field.extensionAsRead) {
    using sx_field::kRepeatLabels;
    auto words = field.extensionAsRead.value_or(std::array<u32, 2>{});
    // Only the label bit is replaced; without an extension as read, the words start at zero.
    words[0] = KeepUnowned(words[0], kRepeatLabels.Mask(), kRepeatLabels.If(field.repeatLabels));
    WriteFutureBlock(out_, frt_product::kExcel2010, [&] {
      out_.BeginRecord(BrtSXVD14).U32(frt_header::kBlank).U32(words[0]).U32(words[1]).EndRecord();
    });
  }
  out_.WriteEmptyRecord(BrtEndSXVD);
}

// The axes come from the use of the field elsewhere in the table, so moving a field needs no
// change to the field itself. The order of the numbers must match OnBrtBeginSXVD.
void KPivotTablePartWriter::WriteFieldRecord(const PivotFieldInfo& field, const FieldUse& use) {
  using namespace sx_field;
  const auto kept = [&field](size_t word) {
    return field.flagsAsRead ? std::optional((*field.flagsAsRead)[word]) : std::nullopt;
  };
  const u32 head =
      KeepUnowned(kept(0), kAxes.Mask() | kSubtotals.Mask() | kCompact.Mask() | kHasName.Mask(),
                  kAxes.With(use.axes) | kSubtotals.With(EncodeSubtotals(SavedSubtotals(field))) |
                      kCompact.If(field.compact) | kHasName.If(!field.name.empty()));
  // A manual order leaves the direction of the last sort as it was.
  const bool sorted = field.sortOrder != PivotSortOrder::Manual;
  // The drag bits are not in the mask, so they are defaults for fields made here. A calculated
  // field can then be dragged to the data area but not to the axes.
  const u32 flags = KeepUnowned(
      kept(1), MaskOf(kFlags) | kSorted.Mask() | kAscending.If(sorted) | kFilteredByValue.Mask(),
      EncodeFlags(field, kFlags) | (use.calculated ? 0 : kDraggableToAxes.Mask()) |
          kDraggableOff.Mask() | kDraggableToData.Mask() | kSorted.If(sorted) |
          kAscending.If(field.sortOrder == PivotSortOrder::Ascending) |
          kFilteredByValue.If(use.filteredByValue));
  out_.BeginRecord(BrtBeginSXVD)
      .U32(head)
      .U32(PivotNumberFormatId(env_, field.numberFormat))
      .U32(flags)
      .U32(field.autoShowCount)
      .I32(field.autoShowDataField);
  WriteTextIfAny(field.name);
  out_.EndRecord();
}

void KPivotTablePartWriter::WriteItems(const PivotFieldInfo& field) {
  // Each subtotal needs an item of its own behind the data items, and the count covers both: 3
  // items with 2 summaries give 5. The added items have no cache item, by which the reader knows
  // to drop them.
  const auto subtotalTypes = SubtotalTypes(field.subtotals);
  out_.BeginRecord(BrtBeginSXVIs).U32(field.items.size() + subtotalTypes.size()).EndRecord();
  for (const auto& item : field.items) WriteItem(sx_item::kData, item);
  for (const auto type : subtotalTypes) WriteItem(type, {.cacheItem = sx_item::kNoCacheItem});
  out_.WriteEmptyRecord(BrtEndSXVIs);
}

// The type is the only thing that sets the items of the different subtotals apart, since they
// share one cache item number and have no name.
void KPivotTablePartWriter::WriteItem(u32 type, const PivotItemInfo& item) {
  using namespace sx_item;
  out_.BeginRecord(BrtBeginSXVI)
      .U8(type)
      .U16(KeepUnowned(item.flagsAsRead, kOwned,
                       EncodeFlags(item, kFlags) | kHasName.If(!item.name.empty())))
      .U32(item.cacheItem);
  WriteTextIfAny(item.name);
  out_.EndRecord();
  out_.WriteEmptyRecord(BrtEndSXVI);
}

void KPivotTablePartWriter::WriteAxis(const PivotAxisLayout& axis, const AxisRecords& records) {
  // An axis without fields gets no field list at all, rather than an empty one.
  if (!axis.fields.empty()) {
    out_.BeginRecord(records.beginFields).U32(axis.fields.size());
    for (const auto field : axis.fields) out_.I32(field);
    out_.EndRecord();
    out_.WriteEmptyRecord(records.endFields);
  }
  // An axis without fields still has the one line that the totals stand on.
  const std::vector<PivotLine> onlyLine(1);
  const auto& lines = axis.fields.empty() && axis.lines.empty() ? onlyLine : axis.lines;
  WriteCountedList(out_, records.beginLines, records.endLines, lines,
                   [this](const auto& line) { WriteLine(line); });
}

// The line record holds the number of items, while the items themselves follow in a second record
// that is left out when there are none. The reader therefore looks for that record without
// insisting on it.
void KPivotTablePartWriter::WriteLine(const PivotLine& line) {
  out_.BeginRecord(BrtBeginSXLI)
      .U16(line.repeatedItems)
      .U8(LineType(line))
      .U8(line.flagsAsRead.value_or(0))
      .U32(line.items.size())
      .U32(line.dataField)
      .EndRecord();
  if (!line.items.empty()) {
    out_.BeginRecord(BrtBeginISXVIs);
    for (const auto item : line.items) out_.U32(item);
    out_.EndRecord();
    out_.WriteEmptyRecord(BrtEndISXVIs);
  }
  out_.WriteEmptyRecord(BrtEndSXLI);
}

void KPivotTablePartWriter::WritePageFields() {
  // A page field without a chosen item is stored as kAllItems. That number lies above kLastItem,
  // so it cannot be mistaken for an item.
  WriteCountedList(out_, BrtBeginSXPIs, BrtEndSXPIs, table_.pageFields, [this](const auto& page) {
    out_.BeginRecord(BrtBeginSXPI)
        .I32(page.field)
        .U32(page.item.value_or(sx_page::kAllItems))
        .I32(kNone)
        .U8(0)
        .EndRecord();
    out_.WriteEmptyRecord(BrtEndSXPI);
  });
}

void KPivotTablePartWriter::WriteDataField(const PivotDataFieldInfo& field) {
  using namespace sx_data;
  // A way of showing data that has no code is written as 0, plain values.
  const auto showAs = kShowAs.Backward(field.showAs).value_or(0);
  // This record takes only the older choices. A distinct count is stored here as a sum, and codes
  // from 9 up as 0; WriteDataFieldExtensions then states the real ones. PercentOfParentRow, code
  // 10, is thus 0 here and 10 in BrtSXDI14. A relative base item is written as its reserved
  // number, any other as its index.
  out_.BeginRecord(BrtBeginSXDI)
      .I32(field.sourceField)
      .U32(field.summary <= PivotSummary::VarP ? field.summary : PivotSummary::Sum)
      .U32(showAs < kFirstExtendedShowAs ? showAs : 0)
      .I32(field.baseField)
      .I32(kRelativeBaseItems.Backward(field.baseItemKind).value_or(field.baseItem))
      .U32(PivotNumberFormatId(env_, field.numberFormat))
      .U8(KeepUnowned(field.nameFlagsAsRead, kOwnedNameFlags, kHasName.If(!field.name.empty())));
  WriteTextIfAny(field.name);
  out_.EndRecord();
  WriteDataFieldExtensions(field, showAs);
  out_.WriteEmptyRecord(BrtEndSXDI);
}

void KPivotTablePartWriter::WriteDataFieldExtensions(const PivotDataFieldInfo& field, u32 showAs) {
  using namespace frt_product;
  using namespace sx_data;
  // The record is needed for a code from 9 up, or to keep bytes that differ from the plain ones.
  // Code 5 with plain bytes writes nothing. Code 5 with other bytes writes the record with 0,
  // which the reader takes as no change to the code in BrtBeginSXDI.
  const auto rest = field.extensionAsRead.value_or(kPlainExtension);
  if (showAs >= kFirstExtendedShowAs || rest != kPlainExtension) {
    WriteFutureBlock(out_, kExcel2010, [&] {
      out_.BeginRecord(BrtSXDI14)
          .U32(frt_header::kBlank)
          .U32(showAs >= kFirstExtendedShowAs ? showAs : 0);
      for (const auto byte : rest) out_.U8(byte);
      out_.EndRecord();
    });
  }
  // This gets a block of its own under the suite's version, because the reader accepts the record
  // only inside such a block.
  if (field.summary == PivotSummary::DistinctCount) {
    WriteFutureBlock(out_, kSuiteVersion, [this] {
      out_.BeginRecord(BrtSuiteDataField).U8(sx_data::kDistinctCount.Mask()).EndRecord();
    });
  }
}

void KPivotTablePartWriter::WriteFormats() {
  // Formats without an area type are left out before the list is written, so that the count
  // matches the entries that follow. The pointers refer into table_, which does not change
  // meanwhile.
  std::vector<const PivotFormat*> formats;
  for (const auto& format : table_.formats) {
    if (format.area.type != PivotAreaType::None) formats.push_back(&format);
  }
  WriteCountedList(out_, BrtBeginSXFormats, BrtEndSxFormats, formats, [this](const auto* format) {
    using namespace sx_format;
    // The record refers to the format by its index in the list of differential formats, to which
    // this call appends it. Each format therefore adds an entry, and writing a table twice would
    // add them twice.
    out_.BeginRecord(BrtBeginSXFormat)
        .U16(KeepUnowned(format->flagsAsRead, kAction.Mask(),
                         kAction.With(static_cast<u8>(format->action))))
        .U32(env_.Dxfs().Append(DxfKind::Complete, format->format))
        .EndRecord();
    WritePivotArea(out_, format->area);
    out_.WriteEmptyRecord(BrtEndSXFormat);
  });
}

void KPivotTablePartWriter::WriteChartFormats() {
  using namespace sx_chart_format;
  // Unlike the index in WriteFormats, the format number here is the model's own and is written
  // unchanged.
  const auto writeFormat = [this](const PivotChartFormat& format) {
    out_.BeginRecord(BrtBeginSXCrtFormat)
        .U32(format.chart)
        .U32(format.format)
        .U32(KeepUnowned(format.flagsAsRead, kSeries.Mask(), kSeries.If(format.series)))
        .EndRecord();
    WritePivotArea(out_, format.area);
    out_.WriteEmptyRecord(BrtEndSXCrtFormat);
  };
  WriteCountedList(out_, BrtBeginSXCrtFormats, BrtEndSXCrtFormats, table_.chartFormats,
                   writeFormat);
}

void KPivotTablePartWriter::WriteConditionalFormats() {
  const auto writeFormat = [this](const PivotConditionalFormat& format) {
    out_.BeginRecord(BrtBeginSXCondFmt)
        .U32(static_cast<u32>(format.scope))
        .U32(static_cast<u32>(format.type))
        .U32(format.priority)
        .EndRecord();
    // The areas are nested between the begin and end records of the format, where
    // OnBrtBeginSXCondFmt looks for their list directly after the begin record.
    WriteCountedList(out_, BrtBeginSxrules, BrtEndSxRules, format.areas,
                     [this](const auto& area) { WritePivotArea(out_, area); });
    out_.WriteEmptyRecord(BrtEndSXCondFmt);
  };
  WriteCountedList(out_, BrtBeginSXCondFmts, BrtEndSXCondFmts, table_.conditionalFormats,
                   writeFormat);
}

void KPivotTablePartWriter::WriteViewExtension() {
  using namespace sx_view14;
  const auto& options = table_.options;
  // Without the record the row is shown.
  const bool needed = !options.showValuesRow || !options.altText.empty() ||
                      !options.altTextSummary.empty() || !options.weightExpression.empty();
  // A record that was read is written again even if nothing in it is needed, which keeps the bytes
  // that the model does not cover.
  if (!table_.viewExtensionAsRead && !needed) return;
  auto fixed =
      table_.viewExtensionAsRead.value_or(decltype(table_.viewExtensionAsRead)::value_type{});
  // Only the bit for the values row is replaced. A hidden row is expressed by the record being
  // present with this bit clear.
  fixed[0] = KeepUnowned(fixed[0], kShowValuesRow.Mask(), kShowValuesRow.If(options.showValuesRow));
  WriteFutureBlock(out_, frt_product::kExcel2010, [&] {
    out_.BeginRecord(BrtBeginSXView14).U32(frt_header::kBlank);
    for (const auto byte : fixed) out_.U8(byte);
    out_.WriteXLNullableWideString(options.altText)
        .WriteXLNullableWideString(options.altTextSummary)
        .WriteXLNullableWideString(options.weightExpression)
        .EndRecord();
    out_.WriteEmptyRecord(BrtEndSXView14);
  });
}

}  // namespace

// Expects env.Pivots() to hold a saved part for each cache in use. It leaves behind the
// relationship ids of the tables, so it must run before anything that looks them up.
void WritePivotTableParts(KXlsbWriterEnv& env) {
  auto& saved = env.Pivots();
  for (i32 index = 0; index < env.Book().SheetCount(); ++index) {
    auto* sheetPart = env.GetWorkbookPart().GetWorksheetPart(index);
    // A sheet without a worksheet part has nothing to attach a table to, so its tables are
    // skipped.
    if (!sheetPart) continue;
    for (const auto& table : std::as_const(env.Book().Sheet(index)).Get<IPivotTables>().All()) {
      auto& part = sheetPart->AddPivotTablePart();
      part.Relate(*saved.caches.at(table.cacheIndex).part);
      // The key is the address of the table in the workbook, so lookups must use that same object
      // and the tables must not move until then.
      saved.tableRelationshipIds[&table] = sheetPart->IdOf(part);
      KPivotTablePartWriter(env, table, part).Write();
    }
  }
}

}  // namespace xlsb
