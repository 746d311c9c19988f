/*
 * Turns the records of one pivot table part into a PivotTable and adds it to the sheet. Read looks
 * for the view record, ReadView decodes it and decides whether the table is taken over, and the
 * handler map then sends the records up to the end of the view to the On methods. These fill
 * table_ directly, or gather a field or data field that joins table_ at its end record. Handlers
 * that need nested records move the shared reader records_ on themselves. Flag words are also kept
 * as read, so that the writer can return the bits that the model does not cover.
 */
#include "filter/pivot/pivot_table_reader.h"

#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "filter/pivot/imported_pivots.h"
#include "filter/pivot/pivot_area.h"
#include "filter/pivot/pivot_filters.h"
#include "filter/pivot/pivot_table_layout.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

// The cursor must stand just behind the table's name. It is passed by value, so the caller's own
// cursor does not move. A text that is present but empty is marked in emptyTextsAsRead, which
// makes the writer store it again.
void ReadViewTexts(FieldCursor fields, const std::array<u32, 3>& words, PivotTable& table) {
  using namespace sx_view;
  auto& options = table.options;
  if (kHasDataCaption.In(words[kContentWord])) options.dataCaption = fields.ReadXLWideString();
  for (size_t i = 0; i < std::size(kOptionalTexts); ++i) {
    const auto& row = kOptionalTexts[i];
    // Skips an absent text. For grandTotalCaption a clear bit means absent (false == false); for
    // errorText, which is inverted, a set bit does (true == true).
    if (row.flag.In(words[row.word]) == row.inverted) continue;
    auto& text = options.*row.text;
    text = fields.ReadXLWideString();
    table.emptyTextsAsRead[i] = text.empty();
  }
}

// Turns an absolute position into an offset that is never negative: from origin 5, position 7
// gives 2 and position 3 gives 0. WriteLocation adds the origin back.
i32 OffsetFrom(i32 origin, i32 position) { return std::max(position, origin) - origin; }

// Indexes are taken as stored, without a check against the table's fields. Whoever uses them must
// expect values outside that range, as FieldUsesOf does.
std::vector<i32> ReadAxisFields(FieldCursor fields) {
  std::vector<i32> indexes(fields.Count(sizeof(i32)));
  for (auto& index : indexes) index = fields.I32();
  return indexes;
}

// The inverse of LineType in the writer. Type 1 is a subtotal without a summary, and types 2 to 12
// give summaries 0 to 10, so 5 becomes summary 3. Type 0 and types above 14 leave the line with
// its initial kind.
void SetLineType(PivotLine& line, u32 type) {
  using namespace sx_item;
  if (type == kBlank) {
    line.kind = PivotLineKind::Blank;
  } else if (type == kGrandTotal) {
    line.kind = PivotLineKind::GrandTotal;
  } else if (type >= kAutomaticSubtotal && type < kGrandTotal) {
    line.kind = PivotLineKind::Subtotal;
    if (type >= kFirstSummary) line.summary = static_cast<PivotSummary>(type - kFirstSummary);
  }
}

// A code without a mapping is read as plain values.
PivotShowAs DecodeShowAs(u32 code) {
  return sx_data::kShowAs.Forward(code).value_or(PivotShowAs::Value);
}

}  // namespace

KPivotTablePartHandler::KPivotTablePartHandler(KXlsbImportContext& context, ISheet& sheet)
    : context_(context), sheet_(sheet), records_(context.GetProgressCallback()) {}

// OnLaterViewRecord also asks this map which records belong to the view itself. A record type
// added here can therefore no longer occur inside a copied later block, except for the two that
// frame it.
const auto& KPivotTablePartHandler::Handlers() {
  using Self = KPivotTablePartHandler;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginSXLocation, &Self::OnBrtBeginSXLocation},
      {BrtBeginSXFormat, &Self::OnBrtBeginSXFormat},
      {BrtBeginSXCrtFormat, &Self::OnBrtBeginSXCrtFormat},
      {BrtBeginSXCondFmt, &Self::OnBrtBeginSXCondFmt},
      {kLaterViewRecord, &Self::OnLaterViewRecord},
      {BrtTableStyleClient, &Self::OnBrtTableStyleClient},
      {BrtBeginSXFILTER, &Self::OnBrtBeginSXFilter},
      {BrtUid, &Self::OnBrtUid},
      {BrtBeginSXView14, &Self::OnBrtBeginSXView14},
      {BrtFRTBegin, &Self::OnBrtFRTBegin},
      {BrtFRTEnd, &Self::OnBrtFRTEnd},
      {BrtBeginSXVD, &Self::OnBrtBeginSXVD},
      {BrtBeginSXVI, &Self::OnBrtBeginSXVI},
      {BrtBeginAutoSortScope, &Self::OnBrtBeginAutoSortScope},
      {BrtSXVD14, &Self::OnBrtSXVD14},
      {BrtEndSXVD, &Self::OnBrtEndSXVD},
      {BrtBeginISXVDRws, &Self::OnBrtBeginISXVDRws},
      {BrtBeginISXVDCols, &Self::OnBrtBeginISXVDCols},
      {BrtBeginSXLIRws, &Self::OnBrtBeginSXLIRws},
      {BrtBeginSXLICols, &Self::OnBrtBeginSXLICols},
      {BrtEndSXLIRws, &Self::OnEndOfLines},
      {BrtEndSXLICols, &Self::OnEndOfLines},
      {BrtBeginSXLI, &Self::OnBrtBeginSXLI},
      {BrtBeginSXPI, &Self::OnBrtBeginSXPI},
      {BrtBeginSXDI, &Self::OnBrtBeginSXDI},
      {BrtSXDI14, &Self::OnBrtSXDI14},
      {BrtSuiteDataField, &Self::OnBrtSuiteDataField},
      {BrtEndSXDI, &Self::OnBrtEndSXDI},
  });
  return kHandlers;
}

// Good for one call, since the finished table is moved out of the handler. A part that ends before
// the view record, or before the view's end record, throws, and the sheet then gets no table.
std::optional<u32> KPivotTablePartHandler::Read(IStream& stream) {
  records_.Attach(stream);
  do {
    if (!records_.Next()) Throw(kDamagedPart);
    // An id ahead of the view belongs to the table. Once the handlers run, OnBrtUid keeps an id
    // for a filter instead.
    if (records_.Type() == BrtUid) table_.uid = ReadUid(records_.Fields());
  } while (records_.Type() != BrtBeginSXView);
  if (!ReadView()) return std::nullopt;
  if (!Handlers().ReadThrough(BrtEndSXView, *this, records_)) Throw(kDamagedPart);
  return sheet_.Get<IPivotTables>().AddPivotTable(std::move(table_));
}

// Reads the fields strictly in the order of the record; WriteView must keep the same order.
// Returns false for a table that is to be left out.
bool KPivotTablePartHandler::ReadView() {
  using namespace sx_view;
  auto fields = records_.Fields();
  auto& options = table_.options;
  const auto display = fields.U32();
  const auto content = fields.U32();
  const auto layout = fields.U32();
  DecodeFlags(display, kDisplayFlags, options);
  DecodeFlags(content, kContentFlags, options);
  DecodeFlags(layout, kLayoutFlags, options);
  const std::array words{display, content, layout};
  table_.viewFlagsAsRead = words;
  // The stored value is one less than the indent, within 7 bits: 0 gives 1, and 127 gives 128 %
  // 128 = 0, which means no indent.
  options.compactIndent = (kIndent.In(display) + 1) % (1u << kIndent.width);
  // The byte is an axis bit; whatever is not the bit for rows counts as columns.
  options.dataOnRows = fields.U8() == AxisBit(PivotAxis::Rows);
  options.pageFieldsPerLine = fields.U8();
  // Braced initializers are evaluated from left to right, so the two bytes are read in their order
  // in the record. The creating version comes from the first flag word instead.
  table_.versions = {kCreatedVersion.In<u8>(display), fields.U8(), fields.U8()};
  options.dataPosition = fields.I32();
  table_.autoFormatAsRead = fields.U32();
  options.nextChartFormatId = fields.U32();
  const auto cacheIndex = context_.Pivots().GetPivotCache(fields.U32());
  table_.name = fields.ReadXLWideString().substr(0, kLongestName);
  if (table_.name.empty() || !cacheIndex) return false;

  table_.cacheIndex = *cacheIndex;
  ReadViewTexts(fields, words, table_);
  return true;
}

// The record holds absolute positions and the model keeps offsets from the range: with a first row
// of 4, a first data row of 6 becomes 2. The initializers read the cursor in the order they are
// listed, so they must stay in the order of the record. An invalid range leaves the location at
// its default.
void KPivotTablePartHandler::OnBrtBeginSXLocation(FieldCursor fields) {
  const auto range = fields.Rfx();
  if (!range.IsValid()) return;
  table_.location = {.range = range,
                     .firstHeaderRow = OffsetFrom(range.firstRow, fields.I32()),
                     .firstDataRow = OffsetFrom(range.firstRow, fields.I32()),
                     .firstDataColumn = OffsetFrom(range.firstColumn, fields.I32()),
                     .pageFieldRows = fields.U32(),
                     .pageFieldColumns = fields.U32()};
}

void KPivotTablePartHandler::OnBrtBeginSXFormat(FieldCursor fields) {
  using namespace sx_format;
  if (fields.Left() < kSize) return;
  const auto flags = fields.U16();
  const auto* format = context_.Styles().FindDxf(fields.U32());
  // Without its differential format the entry is dropped, and its area is not read here.
  if (!format) return;
  table_.formats.push_back({.area = ReadPivotArea(records_),
                            .format = *format,
                            .action = kAction.In<PivotFormatAction>(flags),
                            .flagsAsRead = flags});
}

void KPivotTablePartHandler::OnBrtBeginSXCrtFormat(FieldCursor fields) {
  using namespace sx_chart_format;
  if (fields.Left() < kSize) return;
  auto& format = table_.chartFormats.emplace_back();
  format.chart = fields.U32();
  format.format = fields.U32();
  const auto flags = fields.U32();
  format.series = kSeries.In(flags);
  format.flagsAsRead = flags;
  // Read last, because it takes the area from the records that follow this one.
  format.area = ReadPivotArea(records_);
}

void KPivotTablePartHandler::OnBrtBeginSXCondFmt(FieldCursor fields) {
  if (fields.Left() < kPivotConditionalFormatSize) return;
  auto& format = table_.conditionalFormats.emplace_back();
  // Both numbers are cast without a range check, so code that switches on them must expect values
  // that have no enumerator.
  format.scope = static_cast<PivotConditionScope>(fields.U32());
  format.type = static_cast<PivotConditionAreas>(fields.U32());
  format.priority = fields.U32();
  if (records_.NextIf(BrtBeginSxrules)) format.areas = ReadPivotAreas(records_);
}

// Taken with what follows it in its block, since nothing here can tell what the records mean.
void KPivotTablePartHandler::OnLaterViewRecord(FieldCursor) {
  // The version comes from the BrtFRTBegin before this record. Without it there is nothing to save
  // the block under.
  if (!blockVersion_) return;
  ForeignBlock block{.productVersion = *blockVersion_};
  do {
    const auto body = records_.Data();
    block.records.push_back({.type = records_.Type(), .body = Bytes(body.begin(), body.end())});
    if (!records_.Next()) Throw(kDamagedPart);
    // A block that runs into the view's own records has lost its end, and a copy of it would
    // open a block that nothing closes.
    const auto type = records_.Type();
    // These two are in the handler map but may occur inside the block, so they are exempt from the
    // test. BrtEndSXView is not in the map and has to be named.
    const bool framing = type == kLaterViewRecord || type == BrtFRTEnd;
    if (type == BrtEndSXView || (!framing && Handlers().Handles(type))) Throw(kDamagedPart);
  } while (records_.Type() != BrtFRTEnd);
  // The loop has already reached the end record, so its handler is called by hand to clear the
  // state of the block.
  OnBrtFRTEnd(records_.Fields());
  table_.laterBlocks.push_back(std::move(block));
}

void KPivotTablePartHandler::OnBrtTableStyleClient(FieldCursor fields) {
  table_.style = context_.Styles().ApplyTableStyleInfo(fields, /*pivot=*/true);
}

void KPivotTablePartHandler::OnBrtBeginSXFilter(FieldCursor) {
  if (auto filter = ReadPivotFilter(records_)) {
    // The id is taken away with its use, so that the next filter does not inherit it.
    filter->uid = std::exchange(uid_, std::nullopt);
    table_.filters.push_back(std::move(*filter));
  }
}

void KPivotTablePartHandler::OnBrtUid(FieldCursor fields) { uid_ = ReadUid(fields); }

void KPivotTablePartHandler::OnBrtBeginSXView14(FieldCursor fields) {
  using namespace sx_view14;
  // versions.created was set by ReadView, which runs before any handler.
  if (fields.Left() < kLeastSize || table_.versions.created < kFirstVersion) return;
  fields.Skip(frt_header::kBlankSize);
  // Having a value here also records that the extension existed, which makes the writer store it
  // again even when all its options are at their defaults.
  auto& kept = table_.viewExtensionAsRead.emplace();
  for (auto& byte : kept) byte = fields.U8();
  auto& options = table_.options;
  options.showValuesRow = kShowValuesRow.In(kept[0]);
  options.altText = fields.ReadXLWideString();
  options.altTextSummary = fields.ReadXLWideString();
  options.weightExpression = fields.ReadXLWideString();
}

void KPivotTablePartHandler::OnBrtFRTBegin(FieldCursor fields) {
  const auto version = fields.U32();
  blockVersion_ = version;
  // Combined with the earlier value, so a second begin record before the end cannot switch the
  // state off.
  inSuiteBlock_ |= frt_product::kProduct.In(version) == frt_product::kSuite;
}

void KPivotTablePartHandler::OnBrtFRTEnd(FieldCursor) {
  inSuiteBlock_ = false;
  blockVersion_.reset();
}

void KPivotTablePartHandler::OnBrtBeginSXVD(FieldCursor fields) {
  using namespace sx_field;
  context_.ThrowIfCancelled();
  // A field is taken even where its record is short: the table's fields are those of the cache by
  // their places.
  inField_ = true;
  if (fields.Left() < kSize) return;
  const auto head = fields.U32();
  const auto numberFormat = fields.U32();
  const auto flags = fields.U32();
  field_.autoShowCount = fields.U32();
  field_.autoShowDataField = fields.I32();
  // The axes in the first word are not decoded: the writer derives them from the lists of row,
  // column, page and data fields.
  field_.flagsAsRead = {head, flags};

  field_.subtotals = DecodeSubtotals(kSubtotals.In(head));
  field_.compact = kCompact.In(head);
  if (numberFormat != 0) field_.numberFormat = context_.Styles().GetNumberFormatText(numberFormat);
  DecodeFlags(flags, kFlags, field_);
  // The direction counts only for a sorted field. Otherwise its bit survives in flagsAsRead alone.
  if (kSorted.In(flags)) {
    field_.sortOrder =
        kAscending.In(flags) ? PivotSortOrder::Ascending : PivotSortOrder::Descending;
  }
  if (kHasName.In(head)) field_.name = fields.ReadXLWideString();
}

void KPivotTablePartHandler::OnBrtBeginSXVI(FieldCursor fields) {
  if (fields.Left() < sx_item::kSize) return;
  fields.Skip(sizeof(u8));  // The type; the field's subtotals imply the items that are not data.
  PivotItemInfo item;
  const auto flags = fields.U16();
  DecodeFlags(flags, sx_item::kFlags, item);
  item.flagsAsRead = flags;
  item.cacheItem = fields.U32();
  item.name = fields.ReadXLWideString();
  // Items without a cache item, such as those for subtotals, are dropped here; WriteItems makes
  // them anew from the field's subtotals.
  if (item.cacheItem != sx_item::kNoCacheItem) field_.items.push_back(std::move(item));
}

void KPivotTablePartHandler::OnBrtBeginAutoSortScope(FieldCursor) {
  // This relies on the sort order that OnBrtBeginSXVD has already set.
  if (field_.sortOrder != PivotSortOrder::Manual) field_.sortScope = ReadPivotArea(records_);
}

void KPivotTablePartHandler::OnBrtSXVD14(FieldCursor fields) {
  if (fields.Left() < sx_field::kExtensionSize) return;
  fields.Skip(frt_header::kBlankSize);
  auto& kept = field_.extensionAsRead.emplace();
  for (auto& word : kept) word = fields.U32();
  field_.repeatLabels = sx_field::kRepeatLabels.In(kept[0]);
}

void KPivotTablePartHandler::OnBrtEndSXVD(FieldCursor) {
  // The reset matters because OnBrtBeginSXVI appends to field_.items without clearing them. An end
  // record without a begin record adds nothing.
  if (std::exchange(inField_, false)) table_.fields.push_back(std::exchange(field_, {}));
}

void KPivotTablePartHandler::OnBrtBeginISXVDRws(FieldCursor fields) {
  table_.rows.fields = ReadAxisFields(fields);
}

void KPivotTablePartHandler::OnBrtBeginISXVDCols(FieldCursor fields) {
  table_.columns.fields = ReadAxisFields(fields);
}

// Rows and columns use the same line records, so the list that is open decides where
// OnBrtBeginSXLI puts its lines.
void KPivotTablePartHandler::OnBrtBeginSXLIRws(FieldCursor) { lines_ = &table_.rows.lines; }
void KPivotTablePartHandler::OnBrtBeginSXLICols(FieldCursor) { lines_ = &table_.columns.lines; }
void KPivotTablePartHandler::OnEndOfLines(FieldCursor) { lines_ = nullptr; }

void KPivotTablePartHandler::OnBrtBeginSXLI(FieldCursor fields) {
  context_.ThrowIfCancelled();
  if (!lines_ || fields.Left() < kPivotLineSize) return;
  auto& line = lines_->emplace_back();
  line.repeatedItems = fields.U16();
  SetLineType(line, fields.U8());
  line.flagsAsRead = fields.U8();
  const size_t itemCount = fields.U32();
  line.dataField = fields.U32();
  // The items stand in a record of their own, which is taken only if it comes next.
  if (!records_.NextIf(BrtBeginISXVIs)) return;

  auto items = records_.Fields();
  // The stored count is limited by the bytes at hand: a count of 1000 with 8 bytes left gives 2
  // items.
  line.items.resize(std::min(itemCount, items.Left() / sizeof(u32)));
  for (auto& item : line.items) item = items.U32();
}

void KPivotTablePartHandler::OnBrtBeginSXPI(FieldCursor fields) {
  if (fields.Left() < sx_page::kSize) return;
  auto& page = table_.pageFields.emplace_back();
  page.field = fields.I32();
  // Higher numbers are not items. One of them, kAllItems, thus leaves the item empty, and
  // WritePageFields turns that back into kAllItems.
  if (const auto item = fields.U32(); item <= sx_page::kLastItem) page.item = item;
}

void KPivotTablePartHandler::OnBrtBeginSXDI(FieldCursor fields) {
  // Set before the size check, so a short record still yields a data field, with default values.
  inDataField_ = true;
  if (fields.Left() < sx_data::kSize) return;
  dataField_.sourceField = fields.I32();
  const auto summary = static_cast<PivotSummary>(fields.U32());
  if (summary <= PivotSummary::VarP) dataField_.summary = summary;
  dataField_.showAs = DecodeShowAs(fields.U32());
  dataField_.baseField = fields.I32();
  const auto baseItem = fields.I32();
  // Two reserved numbers mean the previous and the next item; any other number is the index of an
  // item.
  if (const auto relative = sx_data::kRelativeBaseItems.Forward(baseItem)) {
    dataField_.baseItemKind = *relative;
  } else {
    dataField_.baseItem = baseItem;
  }
  dataField_.numberFormat = context_.Styles().GetNumberFormatText(fields.U32());
  const auto nameFlags = fields.U8();
  dataField_.nameFlagsAsRead = nameFlags;
  if (sx_data::kHasName.In(nameFlags)) dataField_.name = fields.ReadXLWideString();
}

void KPivotTablePartHandler::OnBrtSXDI14(FieldCursor fields) {
  if (fields.Left() < sx_data::kExtensionSize) return;
  fields.Skip(frt_header::kBlankSize);
  // The record is also written for its other fields, and then leaves this one at 0.
  const auto showAs = DecodeShowAs(fields.U32());
  if (showAs != PivotShowAs::Value) dataField_.showAs = showAs;
  auto& kept = dataField_.extensionAsRead.emplace();
  // The remaining five bytes are kept for the writer, which compares them with kPlainExtension.
  for (auto& byte : kept) byte = fields.U8();
}

// Overrides the summary from BrtBeginSXDI, and so has to come after it. Outside a suite block the
// record is ignored.
void KPivotTablePartHandler::OnBrtSuiteDataField(FieldCursor fields) {
  if (inSuiteBlock_ && sx_data::kDistinctCount.In(fields.U8())) {
    dataField_.summary = PivotSummary::DistinctCount;
  }
}

void KPivotTablePartHandler::OnBrtEndSXDI(FieldCursor) {
  if (std::exchange(inDataField_, false)) {
    table_.dataFields.push_back(std::exchange(dataField_, {}));
  }
}

}  // namespace xlsb
