#include "filter/writer/sheet/sheet_data_writer.h"

#include <algorithm>

#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/writer/sheet/cell_writer.h"
#include "filter/writer/writer_env.h"
#include "sdk/break_io.h"

namespace xlsb {
namespace {

constexpr u16 kBaseColumnDigits = 8;
constexpr i32 kMaxSheetCount = 0x10000;

struct ColumnSpans {
  std::array<std::pair<i32, i32>, kColumnCount / row_header::kSpanBlock> spans;
  size_t count = 0;
};

/// The first and last column in each block that has cells.
ColumnSpans SpansOf(std::span<const StoredCell> cells) {
  const auto blockOf = [](const Cell& cell) {
    return cell.address.column / row_header::kSpanBlock;
  };
  ColumnSpans result;
  for (auto first = cells.begin(); first != cells.end();) {
    const auto end = std::ranges::upper_bound(first, cells.end(), blockOf(*first), {}, blockOf);
    result.spans[result.count++] = {first->address.column, std::prev(end)->address.column};
    first = end;
  }
  return result;
}

CellRange Upright(const CellRange& range) {
  const auto [firstRow, lastRow] = std::minmax(range.firstRow, range.lastRow);
  const auto [firstColumn, lastColumn] = std::minmax(range.firstColumn, range.lastColumn);
  return {firstRow, lastRow, firstColumn, lastColumn};
}

}  // namespace

KSheetDataWriter::KSheetDataWriter(const SheetTarget& target)
    : target_(target),
      out_(target.out),
      layout_(target.sheet.Get<ISheetLayout>()),
      cells_(target.sheet.Get<ICells>()) {}

void KSheetDataWriter::WriteDimension() {
  out_.BeginRecord(BrtWsDim).Rfx(cells_.UsedRange().value_or(CellRange())).EndRecord();
}

void KSheetDataWriter::WriteFormatInfo() {
  using namespace format_info;
  const auto& row = layout_.GetDefaultRow();
  out_.BeginRecord(BrtWsFmtInfo)
      .U32(layout_.DefaultColumnWidth())
      .U16(kBaseColumnDigits)
      .U16(row.height)
      .U16(kCustomHeight.If(row.customHeight) | kHidden.If(row.hidden) |
           kThickTop.If(row.thickTop) | kThickBottom.If(row.thickBottom))
      .U8(layout_.HighestRowOutlineLevel())
      .U8(layout_.HighestColumnOutlineLevel())
      .EndRecord();
}

void KSheetDataWriter::WriteColInfos() {
  const auto runs = layout_.ColumnRuns();
  if (runs.empty()) return;
  out_.WriteEmptyRecord(BrtBeginColInfos);
  for (const auto& columns : runs) WriteColInfo(columns);
  out_.WriteEmptyRecord(BrtEndColInfos);
}

void KSheetDataWriter::WriteColInfo(const LineRun& columns) {
  using namespace column_info;
  const auto& column = columns.info;
  const bool folded = column.hidden && column.outlineLevel != 0;
  const bool bestFit = !column.customSize && !folded && column.size != layout_.DefaultColumnWidth();
  out_.BeginRecord(BrtColInfo)
      .I32(columns.first)
      .I32(columns.last)
      .U32(column.size)
      .U32(XfIndexOf(column.format))
      .U16(kHidden.If(column.hidden) | kUserSet.If(column.customSize || folded || bestFit) |
           kBestFit.If(bestFit) | kOutlineLevel.With(column.outlineLevel) |
           kCollapsed.If(column.collapsed))
      .EndRecord();
}

/// Merges two ordered sequences: the rows that were set, and the rows that have cells.
void KSheetDataWriter::WriteSheetData() {
  out_.WriteEmptyRecord(BrtBeginSheetData);
  KCellWriter cellWriter(target_);
  const auto cursor = cells_.Rows();
  auto cells = cursor->NextRow();
  const auto writeRow = [&](const LineInfo& row) {
    if (auto* breakIo = target_.env.BreakIO()) breakIo->Advance();
    WriteRowHeader(cells.front().address.row, row, cells);
    cellWriter.Write(cells);
    cells = cursor->NextRow();
  };
  const auto nextRowWithCells = [&] {
    return cells.empty() ? kRowCount : cells.front().address.row;
  };
  const auto writeUnsetRowsBefore = [&](i32 end) {
    while (nextRowWithCells() < end) writeRow(layout_.Row(nextRowWithCells()));
  };

  for (const auto& run : layout_.RowRuns()) {
    writeUnsetRowsBefore(run.first);
    for (i32 index = run.first; index <= run.last; ++index) {
      if (index == nextRowWithCells()) {
        writeRow(run.info);
      } else {
        WriteRowHeader(index, run.info, {});
      }
    }
  }
  writeUnsetRowsBefore(kRowCount);
  out_.WriteEmptyRecord(BrtEndSheetData);
}

void KSheetDataWriter::WriteRowHeader(i32 index, const LineInfo& row,
                                      std::span<const StoredCell> cells) {
  using namespace row_header;
  target_.env.ThrowIfCancelled();
  const auto [spans, spanCount] = SpansOf(cells);
  out_.BeginRecord(BrtRowHdr)
      .I32(index)
      .U32(XfIndexOf(row.format))
      .U16(row.size)
      .U16(kOutlineLevel.With(row.outlineLevel) | kCollapsed.If(row.collapsed) |
           kHidden.If(row.hidden) | kCustomHeight.If(row.customSize) |
           kHasFormat.If(row.format != kNoFormat))
      .U8(false)  // Phonetic text is not shown.
      .U32(spanCount);
  for (const auto& [first, last] : std::span(spans).first(spanCount)) out_.I32(first).I32(last);
  out_.EndRecord();
}

void KSheetDataWriter::WriteMergeCells() {
  if (target_.IsMacroSheet()) return;
  if (target_.sheet.Index() >= kMaxSheetCount) Throw(E_INVALIDARG);
  const auto& ranges = layout_.MergedRanges();
  if (ranges.empty()) return;

  out_.BeginRecord(BrtBeginMergeCells).U32(ranges.size()).EndRecord();
  for (const auto& merged : ranges) {
    target_.env.ThrowIfCancelled();
    const auto range = Upright(merged);
    if (!range.IsValid()) Throw(E_INVALIDARG);
    out_.BeginRecord(BrtMergeCell).Rfx(range).EndRecord();
  }
  out_.WriteEmptyRecord(BrtEndMergeCells);
}

}  // namespace xlsb
