#include "filter/writer/sheet/sheet_data_writer.h"

#include <algorithm>

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/writer/writer_env.h"
#include "sdk/break_io.h"

namespace xlsb {
namespace {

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

/// The rows with cells that are yet to be written.
class KSheetDataWriter::RowsWithCells {
 public:
  explicit RowsWithCells(const ICells& cells) : cursor_(cells.Rows()) { Advance(); }

  /// kRowCount after the last row.
  i32 NextIndex() const { return cells_.empty() ? kRowCount : cells_.front().address.row; }
  std::span<const StoredCell> NextCells() const { return cells_; }
  void Advance() { cells_ = cursor_->NextRow(); }

 private:
  std::unique_ptr<IRowCursor> cursor_;
  std::span<const StoredCell> cells_;
};

KSheetDataWriter::KSheetDataWriter(const SheetTarget& target)
    : target_(target),
      out_(target.out),
      layout_(target.sheet.Get<ISheetLayout>()),
      cells_(target.sheet.Get<ICells>()),
      cellWriter_(target) {}

void KSheetDataWriter::WriteDimension() {
  out_.BeginRecord(BrtWsDim).Rfx(cells_.UsedRange().value_or(CellRange())).EndRecord();
}

void KSheetDataWriter::WriteFormatInfo() {
  using namespace format_info;
  const auto& row = layout_.GetDefaultRow();
  const auto& column = layout_.GetDefaultColumn();
  if (row.descent) {
    WriteAlternative(out_, ac_version::kExtended,
                     [&] { out_.BeginRecord(BrtWsFmtInfoEx14).U16(*row.descent).EndRecord(); });
  }
  out_.BeginRecord(BrtWsFmtInfo)
      .U32(column.leftToDigits ? kNoColumnWidth : layout_.DefaultColumnWidth())
      .U16(column.digits)
      .U16(row.height)
      .U16(static_cast<u16>(KeepUnowned(row.flagsAsRead, kOwned,
                                        kCustomHeight.If(row.customHeight) |
                                            kHidden.If(row.hidden) | kThickTop.If(row.thickTop) |
                                            kThickBottom.If(row.thickBottom))))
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
  // Of a column that no file gave, one that is not the user's nor the default follows its
  // content, and a folded one keeps its width for when it unfolds.
  const bool folded = !column.bestFit && column.hidden && column.outlineLevel != 0;
  const bool bestFit = column.bestFit.value_or(!column.customSize && !folded &&
                                               column.size != layout_.DefaultColumnWidth());
  const bool userSet = column.customSize || folded || (!column.bestFit && bestFit);
  out_.BeginRecord(BrtColInfo)
      .I32(columns.first)
      .I32(columns.last)
      .U32(column.size)
      .U32(XfIndexOf(column.format))
      .U16(static_cast<u16>(KeepUnowned(
          column.flagsAsRead, kOwned,
          kHidden.If(column.hidden) | kUserSet.If(userSet) | kBestFit.If(bestFit) |
              kOutlineLevel.With(column.outlineLevel) | kCollapsed.If(column.collapsed))))
      .EndRecord();
}

/// Merges two ordered sequences: the rows that were set, and the rows that have cells.
void KSheetDataWriter::WriteSheetData() {
  out_.WriteEmptyRecord(BrtBeginSheetData);
  RowsWithCells rows(cells_);
  for (const auto& run : layout_.RowRuns()) {
    WriteUnsetRowsBefore(run.first, rows);
    for (i32 index = run.first; index <= run.last; ++index) {
      if (index == rows.NextIndex()) {
        WriteRow(run.info, rows);
      } else {
        WriteRowHeader(index, run.info, {});
      }
    }
  }
  WriteUnsetRowsBefore(kRowCount, rows);
  out_.WriteEmptyRecord(BrtEndSheetData);
}

void KSheetDataWriter::WriteUnsetRowsBefore(i32 end, RowsWithCells& rows) {
  while (rows.NextIndex() < end) WriteRow(layout_.Row(rows.NextIndex()), rows);
}

void KSheetDataWriter::WriteRow(const LineInfo& row, RowsWithCells& rows) {
  if (auto* breakIo = target_.env.BreakIO()) breakIo->Advance();
  WriteRowHeader(rows.NextIndex(), row, rows.NextCells());
  cellWriter_.Write(rows.NextCells());
  rows.Advance();
}

void KSheetDataWriter::WriteRowHeader(i32 index, const LineInfo& row,
                                      std::span<const StoredCell> cells) {
  using namespace row_header;
  target_.env.ThrowIfCancelled();
  const auto [spans, spanCount] = SpansOf(cells);
  // Without a file's word, phonetic text is not shown.
  const auto flags = KeepUnowned(
      row.flagsAsRead, kOwned,
      kOutlineLevel.With(row.outlineLevel) | kCollapsed.If(row.collapsed) | kHidden.If(row.hidden) |
          kCustomHeight.If(row.customSize) | kHasFormat.If(row.format != kNoFormat) |
          kThickTop.If(row.thickTop) | kThickBottom.If(row.thickBottom));
  out_.BeginRecord(BrtRowHdr)
      .I32(index)
      .U32(XfIndexOf(row.format))
      .U16(row.size)
      .U16(kFlagWord.In<u16>(flags))
      .U8(kFlagByte.In<u8>(flags))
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
