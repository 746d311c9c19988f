/*
 * Turns table parts into host tables, and the single-cell part of a sheet into bindings between
 * cells and XML maps. Both handlers feed records to small decoders and gather the pieces in
 * members until an end record completes them. Begin records fill the current column or list, the
 * records between add to it, and the end record takes it out again, so nothing passes to the next
 * one. Finished tables belong to the host and are remembered by part.
 */
#include "filter/reader/table_reader.h"

#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/ranges.h"
#include "filter/core/biff12/table_layout.h"
#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "filter/formula/decoder.h"
#include "filter/reader/auto_filter_reader.h"
#include "filter/reader/imported_links.h"
#include "filter/reader/sheet_source.h"
#include "filter/reader/sort_state_reader.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

using namespace table_layout;

/// BrtBeginList
struct ListRecord {
  Table table;
  u32 connectionId = 0;
};

// Three style names in the order header, data, totals. The list record and the column record both
// end with them.
TableCellStyles ReadCellStyles(FieldCursor& fields) {
  TableCellStyles styles;
  styles.header = fields.ReadXLWideString();
  styles.data = fields.ReadXLWideString();
  styles.totals = fields.ReadXLWideString();
  return styles;
}

void ReadListStrings(FieldCursor& fields, Table& table) {
  table.name = fields.ReadXLWideString();
  table.displayName = fields.ReadXLWideString();
  table.comment = fields.ReadXLWideString();
  table.cellStyles = ReadCellStyles(fields);
}

// Takes the index from the record even when no format has it, so the fields that follow stay in
// step.
std::optional<Dxf> ReadDxf(FieldCursor& fields, const KImportedStyles& styles) {
  const auto* format = styles.FindDxf(fields.U32());
  return format ? std::optional(*format) : std::nullopt;
}

// None for a record shorter than its fixed fields, which callers treat as no table. The reads
// follow the layout of the record, so their order cannot change.
std::optional<ListRecord> DecodeList(FieldCursor fields, const KImportedStyles& styles) {
  if (fields.Left() < kListSize) return std::nullopt;
  const auto range = XlsbRfxToHostRange(fields.Rfx());
  // Going on without the table would cost every formula that refers to it.
  if (!range) Throw(E_INVALIDARG);
  ListRecord list;
  auto& table = list.table;
  table.range = *range;
  // The data of any other source stays behind as a plain table.
  table.type = kTypes.Forward(fields.U32()).value_or(TableType::Range);
  table.id = fields.U32();
  table.hasHeaderRow = fields.U32() != 0;
  table.hasTotalsRow = fields.U32() != 0;
  const auto flags = fields.U32();
  // The known bits are spread over the members, and the whole word is kept below with the bits
  // that have no member here.
  table.hadTotalsRow = kShownTotalsRow.In(flags);
  table.insertRowVisible = kInsertRowVisible.In(flags);
  table.insertShiftsCells = kInsertShiftsCells.In(flags);
  table.flagsAsRead = flags;
  // Six indexes in a row, the three area formats before the three border formats. The order of
  // this list decides which member gets which index.
  for (auto* format : {&table.headerFormat, &table.dataFormat, &table.totalsFormat,
                       &table.borderFormat, &table.headerBorderFormat, &table.totalsBorderFormat}) {
    *format = ReadDxf(fields, styles);
  }
  list.connectionId = fields.U32();
  ReadListStrings(fields, table);
  return list;
}

/// BrtBeginListCol
struct ColumnRecord {
  TableColumn column;

  /// What the column is called in the table's source.
  WStr sourceName;
};

ColumnRecord DecodeColumn(FieldCursor fields, const KImportedStyles& styles) {
  ColumnRecord record;
  auto& column = record.column;
  column.id = fields.U32();
  column.totalsFunction = kTotalsFunctions.Forward(fields.U32()).value_or(TotalsFunction::None);
  column.headerFormat = ReadDxf(fields, styles);
  column.dataFormat = ReadDxf(fields, styles);
  column.totalsFormat = ReadDxf(fields, styles);
  // Zero means that the column has no query field, so the member stays unset.
  if (const auto fieldId = fields.U32()) column.queryFieldId = fieldId;
  record.sourceName = fields.ReadXLWideString();
  column.name = fields.ReadXLWideString();
  column.totalsLabel = fields.ReadXLWideString();
  column.cellStyles = ReadCellStyles(fields);
  return record;
}

/// BrtBeginListXmlCPr. None when the book lacks the map.
std::optional<XmlNode> DecodeXmlNode(FieldCursor fields, WStr name, const IBook& book) {
  XmlNode node;
  node.mapId = fields.U32();
  // Checked before anything else is read, since a node is of no use without its map.
  if (!book.Get<IXmlMaps>().FindMap(node.mapId)) return std::nullopt;
  node.flagsAsRead = fields.U32();
  node.dataType = fields.U32();
  node.xpath = fields.ReadXLWideString();
  node.name = std::move(name);
  return node;
}

// Reads one table part and is then spent, since the table is built in a member and moved out at
// the end. The sort and filter readers work on the same record reader, so they go on from the
// record that called them.
class KTablePartHandler {
 public:
  KTablePartHandler(KXlsbImportContext& context, i32 sheet)
      : context_(context), sheet_(sheet), records_(context.GetProgressCallback()) {}

  /// None when the part describes no table.
  std::optional<Table> Read(IStream& stream) {
    static constexpr auto kHandlers = MakeHandlerMap<KTablePartHandler>({
        {BrtBeginAFilter, &KTablePartHandler::OnBrtBeginAFilter},
        {BrtBeginSortState, &KTablePartHandler::OnBrtBeginSortState},
        {BrtBeginListCol, &KTablePartHandler::OnBrtBeginListCol},
        {BrtListCCFmla, &KTablePartHandler::OnBrtListCCFmla},
        {BrtListTrFmla, &KTablePartHandler::OnBrtListTrFmla},
        {BrtBeginListXmlCPr, &KTablePartHandler::OnBrtBeginListXmlCPr},
        {BrtEndListCol, &KTablePartHandler::OnBrtEndListCol},
        {BrtTableStyleClient, &KTablePartHandler::OnBrtTableStyleClient},
        {BrtList14, &KTablePartHandler::OnBrtList14},
        {BrtUid, &KTablePartHandler::OnBrtUid},
    });
    records_.Attach(stream);
    // Leaves the reader at the list record, so the dispatch below starts with the record after it.
    auto list = FindList();
    if (!list) return std::nullopt;
    table_ = std::move(list->table);
    table_.sheet = sheet_;
    // Taken out rather than copied. Otherwise a first column without an id of its own would get
    // the table's.
    table_.uid = std::exchange(uid_, {});
    // The end of the list must be found. A stream that stops before it throws, and no half-read
    // table reaches the caller.
    if (!kHandlers.ReadThrough(BrtEndList, *this, records_)) Throw(kDamagedPart);
    // The move is spelled out because a member, unlike a local, would be copied into the result.
    return std::move(table_);
  }

 private:
  // Passes over list records that are too short and goes on to the next. Ids are picked up on the
  // way, because the table's own comes before its list record, and the last one seen counts.
  std::optional<ListRecord> FindList() {
    while (records_.Next()) {
      if (records_.Type() == BrtUid) OnBrtUid(records_.Fields());
      if (records_.Type() != BrtBeginList) continue;
      if (auto list = DecodeList(records_.Fields(), context_.Styles())) return list;
    }
    return std::nullopt;
  }

  void OnBrtBeginAFilter(FieldCursor) {
    // Taken before the filter is read, so that it is used up even when the reader returns no
    // filter.
    const auto uid = std::exchange(uid_, {});
    table_.filter = KXlsbAutoFilterReader(records_, context_.Styles()).Read();
    if (table_.filter) table_.filter->uid = uid;
    // A table has one sort, wherever the file puts it.
    if (table_.filter && table_.filter->sort) table_.sort = std::exchange(table_.filter->sort, {});
  }

  void OnBrtBeginSortState(FieldCursor) {
    table_.sort = KXlsbSortStateReader(records_, context_.Styles()).Read();
  }

  // Replaces the whole current column, so the formula and XML records that follow add to this one
  // until its end record.
  void OnBrtBeginListCol(FieldCursor fields) {
    current_ = DecodeColumn(fields, context_.Styles());
    current_.column.uid = std::exchange(uid_, {});
  }

  /// In alternate content before the record of what it names.
  void OnBrtUid(FieldCursor fields) { uid_ = ReadUid(fields); }

  void OnBrtListCCFmla(FieldCursor fields) { current_.column.formula = DecodeFormula(fields); }
  void OnBrtListTrFmla(FieldCursor fields) {
    current_.column.totalsFormula = DecodeFormula(fields);
  }

  void OnBrtBeginListXmlCPr(FieldCursor fields) {
    // The node is named after the column's source name, which the column record has to supply
    // first.
    current_.column.xml = DecodeXmlNode(fields, current_.sourceName, context_.Book());
  }

  void OnBrtEndListCol(FieldCursor) {
    // Emptied even when the column is dropped, so a stray formula record cannot add to a finished
    // column.
    auto record = std::exchange(current_, {});
    // A table has no more columns than its range is wide. With a range of three columns, the
    // fourth and later records are dropped.
    if (std::ssize(table_.columns) < table_.range.Width()) {
      table_.columns.push_back(std::move(record.column));
    }
  }

  void OnBrtTableStyleClient(FieldCursor fields) {
    table_.style = context_.Styles().ApplyTableStyleInfo(fields, false);
  }

  void OnBrtList14(FieldCursor fields) {
    fields.Skip(frt_header::kBlankSize);
    table_.altText = fields.ReadXLWideString();
    table_.altTextSummary = fields.ReadXLWideString();
  }

  // None when the decoder gives no tokens, so an undecodable formula leaves the column without
  // one. The flag byte comes before the formula and also decides how the decoder reads it.
  std::optional<ColumnFormula> DecodeFormula(FieldCursor fields) {
    const auto flags = fields.U8();
    const bool isArray = kArrayFormula.In(flags);
    const auto source = isArray ? FormulaSource::Array : FormulaSource::Cell;
    // A reference to the decoder's own result, whose tokens are moved out below.
    auto& tokens = decoder_.DecodeParsedFormula(fields, sheet_, source).tokens;
    if (tokens.empty()) return std::nullopt;
    return ColumnFormula{std::move(tokens), isArray, flags};
  }

  KXlsbImportContext& context_;
  i32 sheet_;
  KXlsbRecordReader records_;
  KXlsbFormulaDecoder decoder_{context_};
  Table table_;
  // The column between its begin and end records.
  ColumnRecord current_;
  // The last id read that no table, filter or column has taken yet.
  std::optional<GUID> uid_;
};

// Reads lists that stand for one cell each. A list record gives the cell, its column record the
// node's name and the XML record the map and path. The end record joins them into a binding.
class KTableSingleCellsPartHandler {
 public:
  KTableSingleCellsPartHandler(KXlsbImportContext& context, i32 sheet)
      : context_(context), sheet_(sheet), records_(context.GetProgressCallback()) {}

  void Read(IStream& stream) {
    static constexpr auto kHandlers = MakeHandlerMap<KTableSingleCellsPartHandler>({
        {BrtBeginList, &KTableSingleCellsPartHandler::OnBrtBeginList},
        {BrtBeginListCol, &KTableSingleCellsPartHandler::OnBrtBeginListCol},
        {BrtBeginListXmlCPr, &KTableSingleCellsPartHandler::OnBrtBeginListXmlCPr},
        {BrtEndList, &KTableSingleCellsPartHandler::OnBrtEndList},
    });
    records_.Attach(stream);
    if (!kHandlers.ReadThrough(BrtEndSingleCells, *this, records_)) Throw(kDamagedPart);
  }

 private:
  void OnBrtBeginList(FieldCursor fields) { list_ = DecodeList(fields, context_.Styles()); }

  void OnBrtBeginListCol(FieldCursor fields) {
    // Of the column only the source name matters here, and it waits for the XML record.
    nodeName_ = DecodeColumn(fields, context_.Styles()).sourceName;
  }

  void OnBrtBeginListXmlCPr(FieldCursor fields) {
    node_ = DecodeXmlNode(fields, std::exchange(nodeName_, {}), context_.Book());
  }

  void OnBrtEndList(FieldCursor) {
    // Both are taken out before the check, so an incomplete list leaves nothing for the one after
    // it.
    const auto list = std::exchange(list_, {});
    const auto node = std::exchange(node_, {});
    // A binding needs a cell, a known map and a path. A list that lacks one of them is passed over
    // without an error.
    if (!list || !node || node->xpath.empty()) return;
    auto& maps = context_.Book().Get<IXmlMaps>();
    // Binds the top left cell of the range, so a list over B2:C3 would bind B2 alone.
    maps.BindCell(sheet_,
                  {list->table.range.TopLeft(), *node, list->table.id, list->table.flagsAsRead});
    // The connection goes to the map and not to the cell, so of several cells on one map the last
    // with a known connection decides.
    if (const auto connection = context_.Links().FindConnection(list->connectionId)) {
      maps.SetConnection(node->mapId, *connection);
    }
  }

  KXlsbImportContext& context_;
  i32 sheet_;
  KXlsbRecordReader records_;
  std::optional<ListRecord> list_;
  WStr nodeName_;
  std::optional<XmlNode> node_;
};

}  // namespace

void KImportedTables::ReadTableParts(i32 sheet, const WorksheetPart& sheetPart) {
  for (auto* part : sheetPart.GetTableParts()) {
    context_.ThrowIfCancelled();
    // A part is read into a table only once, however often this is called. A part that held no
    // table is not remembered and is read again.
    if (Find(*part)) continue;
    if (auto table = KTablePartHandler(context_, sheet).Read(*part->GetStream())) {
      // The host owns the table and the map keeps its address, so the host must not move it while
      // this object is in use.
      tables_[part] = &context_.Book().Get<ITables>().Add(std::move(*table));
    }
  }
}

const Table* KImportedTables::Find(const OpenXmlPart& part) const {
  const auto found = tables_.find(&part);
  return found == tables_.end() ? nullptr : found->second;
}

void ReadSingleCellTables(const SheetSource& source) {
  if (auto* part = source.part.GetTableSingleCellsPart()) {
    KTableSingleCellsPartHandler(source.context, source.sheet.Index()).Read(*part->GetStream());
  }
}

}  // namespace xlsb
