/*
 * Writes two kinds of part: one for a table, and one for the cells of a sheet that are mapped to
 * XML, each of which becomes a list with one column. Both fill ListFields and ColumnFields and
 * share the functions that turn these into records. For a table, the query table goes first, since
 * its outcome decides the type of the table and the field ids of its columns. For mapped cells,
 * the list ids to keep are gathered before the first cell is written. Formats are added to the
 * save's list as the records that name them are built.
 */
#include "filter/writer/sheet/table_writer.h"

#include <algorithm>
#include <array>
#include <set>

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/table_layout.h"
#include "filter/formula/encoder.h"
#include "filter/writer/dxf_list.h"
#include "filter/writer/query_table_writer.h"
#include "filter/writer/saved_links.h"
#include "filter/writer/sheet/auto_filter_writer.h"
#include "filter/writer/sheet/sheet_target.h"
#include "filter/writer/sheet/sort_state_writer.h"
#include "filter/writer/table_style_client.h"
#include "filter/writer/writer_env.h"
#include "platform/text.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

using namespace table_layout;

/// The fixed part of BrtBeginList.
struct ListFields {
  CellRange range;
  TableType type;
  u32 id;
  bool hasHeaderRow = false;
  bool hasTotalsRow = false;
  u32 flags = 0;
  // In the order in which WriteBeginList fills them: header, data, totals, border, header border,
  // totals border. A mapped cell keeps these defaults.
  std::array<u32, kListFormatCount> formats = {kNoDxf, kNoDxf, kNoDxf, kNoDxf, kNoDxf, kNoDxf};
  u32 connectionId = 0;
};

/// BrtBeginListCol
struct ColumnFields {
  u32 id;
  TotalsFunction totalsFunction = TotalsFunction::None;
  u32 headerFormat = kNoDxf;
  u32 dataFormat = kNoDxf;
  u32 totalsFormat = kNoDxf;
  u32 queryFieldId = 0;
  // Held by value, since SourceName may build the text from a number. The views below refer to
  // strings of the table, which must outlive the record.
  WStr sourceName{};
  WStrView caption{};
  WStrView totalsLabel{};
  // Null writes absent strings in the place of the style names.
  const TableCellStyles* cellStyles = nullptr;
};

// A function without a counterpart in kTotalsFunctions is written as 0.
u32 TotalsFunctionToIlta(TotalsFunction function) {
  return kTotalsFunctions.Backward(function).value_or(0);
}

KXlsbRecordWriter& WriteAbsentStrings(KXlsbRecordWriter& out, size_t count) {
  for (; count > 0; --count) out.WriteXLNullableWideString({});
  return out;
}

// Callers put this ahead of the record that the id belongs to: the list, its filter or a column.
void WriteUid(KXlsbRecordWriter& out, const std::optional<GUID>& uid, u32 version) {
  if (!uid) return;
  WriteAlternative(out, version, [&] { out.BeginRecord(BrtUid).Guid(*uid).EndRecord(); });
}

// Both branches must write kStyleNameCount strings, or the fields after them would shift.
KXlsbRecordWriter& WriteCellStyles(KXlsbRecordWriter& out, const TableCellStyles* styles) {
  if (!styles) return WriteAbsentStrings(out, kStyleNameCount);
  return out.WriteXLNullableWideString(styles->header)
      .WriteXLNullableWideString(styles->data)
      .WriteXLNullableWideString(styles->totals);
}

// Leaves the record open: the caller adds the names, the comment and the style names, then ends
// it. The type must be one that kTypes can map.
KXlsbRecordWriter& BeginListRecord(KXlsbRecordWriter& out, const ListFields& list) {
  out.BeginRecord(BrtBeginList).Rfx(list.range).U32(*kTypes.Backward(list.type)).U32(list.id);
  out.U32(list.hasHeaderRow).U32(list.hasTotalsRow).U32(list.flags);
  for (const auto format : list.formats) out.U32(format);
  return out.U32(list.connectionId);
}

// Ends its own record but not the column. The caller writes BrtEndListCol after any formulas and
// XML properties.
void WriteBeginColumn(KXlsbRecordWriter& out, const ColumnFields& column) {
  out.BeginRecord(BrtBeginListCol).U32(column.id).U32(TotalsFunctionToIlta(column.totalsFunction));
  out.U32(column.headerFormat).U32(column.dataFormat).U32(column.totalsFormat);
  out.U32(column.queryFieldId);
  out.WriteXLNullableWideString(column.sourceName)
      .WriteXLNullableWideString(column.caption)
      .WriteXLNullableWideString(column.totalsLabel);
  WriteCellStyles(out, column.cellStyles).EndRecord();
}

/// The bits in `owned` are those of `flags`, the others those of the file.
void WriteColumnXmlProps(KXlsbRecordWriter& out, const XmlNode& node, u32 owned, u32 flags) {
  out.BeginRecord(BrtBeginListXmlCPr)
      .U32(node.mapId)
      .U32(KeepUnowned(node.flagsAsRead, owned, flags))
      .U32(node.dataType);
  out.WriteXLWideString(node.xpath).EndRecord();
  out.WriteEmptyRecord(BrtEndListXmlCPr);
}

// Good for one Write, which finishes the part's records at its end.
class KTablePartWriter {
 public:
  KTablePartWriter(KXlsbWriterEnv& env, const Table& table, OpenXmlPart& part)
      : env_(env), table_(table), part_(part) {}

  void Write() {
    // Must come first: WriteBeginList and SourceName read `type_`, and WriteColumn reads the field
    // ids that the link leaves behind.
    type_ = WriteQueryTableLink() ? TableType::Query : TypeWithoutQuery();
    WriteUid(out_, table_.uid, kListUidVersion);
    WriteBeginList();
    if (table_.filter) {
      WriteUid(out_, table_.filter->uid, kListUidVersion);
      KAutoFilterWriter(env_, out_).Write(*table_.filter, FilterOwner::Table);
    }
    // Needs no check here, as an absent sort writes nothing.
    KSortStateWriter(env_, out_).Write(table_.sort);
    WriteColumns();
    WriteTableStyleClient(out_, table_.style, env_.Book().Get<ITableStyles>(), false);
    WriteAltText();
    out_.WriteEmptyRecord(BrtEndList);
    out_.Finish();
  }

 private:
  // False both for a table of another type and for a query table for which no field ids came back.
  // Such a table then gets its type from TypeWithoutQuery.
  bool WriteQueryTableLink() {
    if (table_.type == TableType::Query) {
      queryFieldIds_ = KQueryTablePartWriter::WriteOfTable(env_, table_, part_);
    }
    return queryFieldIds_.has_value();
  }

  void WriteAltText() {
    // One text is enough for the record, and the other is then written empty.
    if (table_.altText.empty() && table_.altTextSummary.empty()) return;
    WriteFutureBlock(out_, kList14Product, [&] {
      out_.BeginRecord(BrtList14)
          .U32(frt_header::kBlank)
          .WriteXLNullableWideString(table_.altText)
          .WriteXLNullableWideString(table_.altTextSummary)
          .EndRecord();
    });
  }

  // An XML table stays one only while some column is still bound. A query table that has lost its
  // query has the type Query here, so it becomes a plain range.
  TableType TypeWithoutQuery() const {
    const auto isBound = [](const TableColumn& column) { return column.xml.has_value(); };
    const bool hasMap =
        table_.type == TableType::Xml && std::ranges::any_of(table_.columns, isBound);
    return hasMap ? TableType::Xml : TableType::Range;
  }

  void WriteBeginList() {
    // The totals flag also remembers the past: a table that had a totals row and now has none sets
    // kShownTotalsRow, while its totals row field is 0.
    const u32 flags = KeepUnowned(table_.flagsAsRead, kOwnedListFlags,
                                  kShownTotalsRow.If(table_.hadTotalsRow || table_.hasTotalsRow) |
                                      kInsertRowVisible.If(table_.insertRowVisible) |
                                      kInsertShiftsCells.If(table_.insertShiftsCells));
    // A braced list is evaluated from left to right, so the formats are added in the order of
    // their fields.
    const ListFields list{
        .range = table_.range,
        .type = type_,
        .id = table_.id,
        .hasHeaderRow = table_.hasHeaderRow,
        .hasTotalsRow = table_.hasTotalsRow,
        .flags = flags,
        .formats = {AddDxf(table_.headerFormat), AddDxf(table_.dataFormat),
                    AddDxf(table_.totalsFormat), AddDxf(table_.borderFormat),
                    AddDxf(table_.headerBorderFormat), AddDxf(table_.totalsBorderFormat)}};
    BeginListRecord(out_, list)
        .WriteXLNullableWideString(table_.name)
        .WriteXLNullableWideString(table_.displayName)
        .WriteXLWideString(table_.comment);
    WriteCellStyles(out_, &table_.cellStyles).EndRecord();
  }

  void WriteColumns() {
    // The range gives the count, not the list of columns: a range over columns 2 to 5 writes four.
    // `table_.columns` and the query field ids must reach at least that far.
    const auto count = static_cast<size_t>(table_.range.Width());
    out_.BeginRecord(BrtBeginListCols).U32(count).EndRecord();
    for (size_t index = 0; index < count; ++index) WriteColumn(table_.columns[index], index);
    out_.WriteEmptyRecord(BrtEndListCols);
  }

  void WriteColumn(const TableColumn& column, size_t index) {
    // A custom total is carried by its formula and leaves the label out. With any other function
    // the label is written and the totals formula is not.
    const bool hasCustomTotal = column.totalsFunction == TotalsFunction::Custom;
    WriteUid(out_, column.uid, kColumnUidVersion);
    WriteBeginColumn(out_, {.id = column.id,
                            .totalsFunction = column.totalsFunction,
                            .headerFormat = AddDxf(column.headerFormat),
                            .dataFormat = AddDxf(column.dataFormat),
                            .totalsFormat = AddDxf(column.totalsFormat),
                            .queryFieldId = queryFieldIds_ ? (*queryFieldIds_)[index] : 0,
                            .sourceName = SourceName(column, index),
                            .caption = column.name,
                            .totalsLabel = hasCustomTotal ? WStrView() : column.totalsLabel,
                            .cellStyles = &column.cellStyles});
    WriteColumnFormula(BrtListCCFmla, column.formula);
    if (hasCustomTotal) WriteColumnFormula(BrtListTrFmla, column.totalsFormula);
    // No bit is owned here, so the flags stay as the file had them.
    if (column.xml) WriteColumnXmlProps(out_, *column.xml, 0, 0);
    out_.WriteEmptyRecord(BrtEndListCol);
  }

  // A query column with id 7 is named "7". In an XML table a bound column takes the name of its
  // node, and an unbound one its position from 1, so index 2 gives "3".
  WStr SourceName(const TableColumn& column, size_t index) const {
    switch (type_) {
      case TableType::Query: return IntToText(column.id);
      case TableType::Xml:
        return column.xml ? column.xml->name : IntToText(static_cast<i64>(index) + 1);
      default: return {};
    }
  }

  u32 AddDxf(const std::optional<Dxf>& format) {
    return format ? env_.Dxfs().Append(DxfKind::Complete, *format) : kNoDxf;
  }

  void WriteColumnFormula(RecordType type, const std::optional<ColumnFormula>& formula) {
    if (!formula) return;
    // The kind of encoding and the array flag both come from `isArray`, so the tokens and the flag
    // agree.
    const auto kind = formula->isArray ? XlsbFormulaKind::Array : XlsbFormulaKind::Cell;
    out_.BeginRecord(type)
        .U8(KeepUnowned(formula->flagsAsRead, kArrayFormula.Mask(),
                        kArrayFormula.If(formula->isArray)))
        .WriteFormula(env_.FormulaEncoder().Encode(formula->tokens, kind))
        .EndRecord();
  }

  KXlsbWriterEnv& env_;
  const Table& table_;
  OpenXmlPart& part_;
  TableType type_ = TableType::Range;
  /// Those that the columns name, of a table that a query fills.
  std::optional<std::vector<u32>> queryFieldIds_{};
  // Built from `part_`, so it must be declared after it: members are initialised in the order of
  // their declaration.
  KXlsbRecordWriter out_{part_};
};

/// Each mapped cell is a table of its own, with one column and no header.
class KSingleCellsPartWriter {
 public:
  KSingleCellsPartWriter(KXlsbWriterEnv& env, OpenXmlPart& part) : env_(env), out_(part) {}

  void Write(std::span<const MappedCell> cells) {
    // A cell keeps the id of its list where no table and no other cell has it.
    const auto& tables = env_.Book().Get<ITables>();
    // A pass of its own, because a new id given to an early cell must not take one that a later
    // cell keeps. A list id of 0 counts as none.
    for (const auto& cell : cells) {
      if (cell.listId != 0 && !tables.Find(cell.listId)) kept_.insert(cell.listId);
    }
    out_.WriteEmptyRecord(BrtBeginSingleCells);
    for (const auto& cell : cells) WriteCellList(cell);
    out_.WriteEmptyRecord(BrtEndSingleCells);
    out_.Finish();
  }

 private:
  void WriteCellList(const MappedCell& mapped) {
    // The name, the display name and the comment, which a table fills and a mapped cell leaves
    // absent.
    constexpr size_t kNamesAndComment = 3;
    // A cell off the grid gets no list, though its id stays reserved in `kept_`.
    if (!mapped.address.IsOnGrid()) return;
    BeginListRecord(
        out_, {.range = CellRange::Of(mapped.address),
               .type = TableType::Xml,
               .id = ListIdOf(mapped),
               .flags = KeepUnowned(mapped.listFlagsAsRead, kSingleCell.Mask(), kSingleCell.Mask()),
               .connectionId = ConnectionIdOf(mapped.node.mapId)});
    WriteAbsentStrings(out_, kNamesAndComment + kStyleNameCount).EndRecord();
    out_.BeginRecord(BrtBeginListCols).U32(1).EndRecord();
    WriteBeginColumn(out_, {.id = 1, .sourceName = mapped.node.name});
    WriteColumnXmlProps(out_, mapped.node, kCanBeSingle.Mask(), kCanBeSingle.Mask());
    // The innermost record is closed first.
    for (const auto end : {BrtEndListCol, BrtEndListCols, BrtEndList}) out_.WriteEmptyRecord(end);
  }

  // The first cell to ask for a kept id gets it; `insert` fails for the next one. Of two cells
  // with list id 5, one keeps 5 and the other takes a new id, and the loop passes over 5 should
  // NextTableId return it.
  u32 ListIdOf(const MappedCell& mapped) {
    if (kept_.contains(mapped.listId) && used_.insert(mapped.listId).second) return mapped.listId;
    u32 id = 0;
    do {
      id = env_.NextTableId();
    } while (kept_.contains(id));
    return id;
  }

  // 0 stands for no connection: the map is not found, has no data binding, or its binding names
  // none.
  u32 ConnectionIdOf(u32 mapId) const {
    const auto* map = env_.Book().Get<IXmlMaps>().FindMap(mapId);
    if (!map || !map->dataBinding || !map->dataBinding->connection) return 0;
    return env_.Links().ConnectionIdOf(*map->dataBinding->connection);
  }

  KXlsbWriterEnv& env_;
  KXlsbRecordWriter out_;
  std::set<u32> kept_;
  std::set<u32> used_;
};

}  // namespace

void WriteTablePart(KXlsbWriterEnv& env, const Table& table, OpenXmlPart& part) {
  KTablePartWriter(env, table, part).Write();
}

void WriteSingleCellsPart(const SheetTarget& target) {
  // Asked before the part is added, so that a sheet without mapped cells gets no empty part.
  const auto cells = target.env.Book().Get<IXmlMaps>().MappedCells(target.sheet.Index());
  if (cells.empty()) return;
  KSingleCellsPartWriter(target.env, target.part.AddTableSingleCellsPart()).Write(cells);
}

}  // namespace xlsb
