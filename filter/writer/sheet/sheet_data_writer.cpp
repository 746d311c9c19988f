#include "filter/writer/sheet/sheet_data_writer.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/writer/sheet/job_threads.h"
#include "filter/writer/sheet/sst_table.h"
#include "filter/writer/writer_env.h"
#include "sdk/break_io.h"
#include "sdk/sheet_properties.h"

namespace xlsb {
namespace {

constexpr i32 kMaxSheetCount = 0x10000;

// Bands of rows start small, so that a small sheet is written at once, and grow to about this
// many bytes each, which keeps the bands in memory at a few of them together.
constexpr i32 kFirstBandRows = 32;
constexpr u64 kBandBytes = 64 * 1024;
constexpr u64 kMostBandRows = 2048;
constexpr size_t kMostBands = 6;
// Below this a sheet is written on its writer's thread, where threads would cost more than they
// save.
constexpr u64 kBytesBeforeJobThreads = 512 * 1024;
constexpr size_t kJobThreadCount = 3;
constexpr size_t kMarksAhead = 8;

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

void SetSharedIndex(std::span<u8> records, size_t offset, u32 index) {
  std::memcpy(&records[offset], &index, sizeof index);
}

template <class T>
T TakeLast(std::vector<T>& items) {
  auto last = std::move(items.back());
  items.pop_back();
  return last;
}

CellRange Upright(const CellRange& range) {
  const auto [firstRow, lastRow] = std::minmax(range.firstRow, range.lastRow);
  const auto [firstColumn, lastColumn] = std::minmax(range.firstColumn, range.lastColumn);
  return {firstRow, lastRow, firstColumn, lastColumn};
}

}  // namespace

/// The rows with cells of a band that are yet to be written.
class KSheetDataWriter::RowsWithCells {
 public:
  RowsWithCells(std::unique_ptr<IRowCursor> cursor, i32 end)
      : cursor_(std::move(cursor)), end_(end) {
    Advance();
  }

  /// kRowCount after the last row.
  i32 NextIndex() const { return cells_.empty() ? kRowCount : cells_.front().address.row; }
  std::span<const StoredCell> NextCells() const { return cells_; }
  void Advance() {
    cells_ = cursor_->NextRow();
    // The next band's rows are its own.
    if (!cells_.empty() && cells_.front().address.row >= end_) cells_ = {};
  }

 private:
  std::unique_ptr<IRowCursor> cursor_;
  i32 end_;
  std::span<const StoredCell> cells_;
};

/// Rows that a job thread writes, for the writer of the sheet to join in order.
struct KSheetDataWriter::Band {
  /// What the writer of the sheet fills in, in the order of the cells.
  struct Mark {
    /// Of the index of a shared string; of a held cell, where its records go.
    size_t offset = 0;
    /// The shared string, or the place of the held cell.
    u32 value = 0;
    bool held = false;
  };

  /// Where the records of a held cell end among those of the band's held cells.
  struct HeldRecords {
    size_t end = 0;
    /// The cell is of a shared string, whose index is to take the place of the last four bytes.
    bool shared = false;
  };

  i32 first = 0;
  i32 end = 0;
  std::unique_ptr<IRowCursor> rows;

  KXlsbRecordWriter records;
  std::vector<Mark> marks;
  /// Cells whose records enter something in the tables of the save, and so are written in order
  /// on the thread of the tables.
  std::vector<StoredCell> held;
  /// By the place of the held cell, the tokens of its formula where the cell writes them; read
  /// ahead, so that the thread of the tables only writes.
  std::vector<TokenVector> heldFormulas;
  Bytes heldRecords;
  std::vector<HeldRecords> heldWritten;
  /// All the band's records in order, with the shared strings numbered, unless they went straight
  /// to the part.
  Bytes joined;
  u32 rowsWithCells = 0;

  /// For the next rows, with the memory of these.
  void Clear() {
    records.ClearRecords();
    marks.clear();
    held.clear();
    heldRecords.clear();
    heldWritten.clear();
    joined.clear();
    rowsWithCells = 0;
  }

  /// The rows that another band was written with.
  void CopyRows(Band& written) {
    records.WriteRecords(written.records.Records());
    marks.assign(written.marks.begin(), written.marks.end());
    held.assign(written.held.begin(), written.held.end());
    rowsWithCells = written.rowsWithCells;
  }
};

/// Where each thread writes the rows of its bands, which are then copied into the band. The thread
/// that joins a band reads its records, and writing record after record in memory that another
/// core has read since costs more than one copy: in the band's own memory, even with each band's
/// memory going back to the thread that wrote it, the cells cost the job threads about 1.35 times
/// what they cost one thread; in memory that no other thread reads, as much as on one thread.
class KSheetDataWriter::ThreadBands {
 public:
  /// The calling thread's, which no other thread reads or writes.
  Band& Own() {
    std::lock_guard lock(mutex_);
    return own_[std::this_thread::get_id()];
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::thread::id, Band> own_;
};

KSheetDataWriter::KSheetDataWriter(const SheetTarget& target)
    : target_(target),
      out_(target.out),
      layout_(target.sheet.Get<ISheetLayout>()),
      cells_(target.sheet.Get<ICells>()),
      strings_(target.env.Book().Get<IStrings>()),
      cellWriter_(target, heldOut_) {}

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
  // Without the record a reader takes the host's defaults, and no outline. The text's descent has
  // a record of its own.
  const bool absent = target_.sheet.Get<ISheetProperties>().Properties().absentRecords.formatInfo;
  if (absent && row == DefaultRow{.descent = row.descent} && column == DefaultColumn{} &&
      layout_.HighestRowOutlineLevel() == 0 && layout_.HighestColumnOutlineLevel() == 0) {
    return;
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

// Bands of rows are written on job threads; the cells that enter something in the tables of the
// save, which number their entries in order, on one thread of tables, band after band; one thread
// of strings joins each band's records in order and numbers the shared strings as it goes, into
// the part's own memory where it lends some; and this thread hands the joined bands on in order.
void KSheetDataWriter::WriteSheetData() {
  out_.WriteEmptyRecord(BrtBeginSheetData);
  // Until the last band is joined, only the thread of strings writes to the part.
  const auto room = out_.RoomOfSink();
  const auto runs = layout_.RowRuns();
  const auto used = cells_.UsedRange();
  const i32 end = std::max(used ? used->lastRow + 1 : 0, runs.empty() ? 0 : runs.back().last + 1);

  std::deque<std::unique_ptr<Band>> bands;
  std::vector<std::unique_ptr<Band>> spare;
  std::deque<std::future<void>> running;
  ThreadBands threadBands;
  // Declared after what their jobs refer to, so that they wait for them first.
  KJobThreads jobs;
  KJobThreads tables;
  KJobThreads strings;
  i32 next = 0;
  i32 rowsPerBand = kFirstBandRows;
  u64 joinedBytes = 0;
  u64 joinedRows = 0;
  while (next < end || !running.empty()) {
    while (next < end && running.size() < kMostBands) {
      auto& band = *bands.emplace_back(spare.empty() ? std::make_unique<Band>() : TakeLast(spare));
      band.first = next;
      band.end = next + std::min(rowsPerBand, end - next);
      band.rows = cells_.RowsFrom(next);
      auto written =
          jobs.Run([this, &band, &runs, &threadBands] { WriteBand(band, runs, threadBands); })
              .share();
      auto held = tables
                      .Run([this, &band, written] {
                        written.get();
                        WriteHeldCells(band);
                      })
                      .share();
      running.push_back(strings.Run([this, &band, held, &room] {
        held.get();
        NumberStrings(band, room.Get());
      }));
      next = band.end;
    }
    running.front().get();
    running.pop_front();
    auto band = std::move(bands.front());
    bands.pop_front();
    JoinBand(*band, static_cast<bool>(room));

    joinedBytes += band->records.Records().size();
    joinedRows += static_cast<u64>(band->end - band->first);
    band->Clear();
    spare.push_back(std::move(band));
    const auto bytesPerRow = std::max<u64>(joinedBytes / joinedRows, 1);
    rowsPerBand = static_cast<i32>(std::clamp<u64>(kBandBytes / bytesPerRow, 1, kMostBandRows));
    if (joinedBytes >= kBytesBeforeJobThreads) {
      jobs.Start(kJobThreadCount);
      tables.Start(1);
      strings.Start(1);
    }
  }
  out_.WriteEmptyRecord(BrtEndSheetData);
}

void KSheetDataWriter::WriteBand(Band& band, std::span<const LineRun> runs,
                                 ThreadBands& threadBands) const {
  auto& own = threadBands.Own();
  own.Clear();
  RowsWithCells rows(std::move(band.rows), band.end);
  auto run = std::ranges::lower_bound(runs, band.first, {}, &LineRun::last);
  for (; run != runs.end() && run->first < band.end; ++run) {
    WriteUnsetRowsBefore(run->first, own, rows);
    const auto last = std::min(run->last, band.end - 1);
    for (i32 index = std::max(run->first, band.first); index <= last; ++index) {
      if (index == rows.NextIndex()) {
        WriteRow(run->info, own, rows);
      } else {
        WriteRowHeader(own.records, index, run->info, {});
      }
    }
  }
  WriteUnsetRowsBefore(kRowCount, own, rows);
  band.CopyRows(own);
  ReadHeldFormulas(band);
}

void KSheetDataWriter::WriteUnsetRowsBefore(i32 end, Band& band, RowsWithCells& rows) const {
  while (rows.NextIndex() < end) WriteRow(layout_.Row(rows.NextIndex()), band, rows);
}

void KSheetDataWriter::WriteRow(const LineInfo& row, Band& band, RowsWithCells& rows) const {
  ++band.rowsWithCells;
  WriteRowHeader(band.records, rows.NextIndex(), row, rows.NextCells());
  KPlainCellWriter plain(band.records, strings_);
  for (const auto& cell : rows.NextCells()) {
    if (!IsPlainCell(cell)) {
      band.marks.push_back(
          {band.records.Records().size(), static_cast<u32>(band.held.size()), true});
      band.held.push_back(cell);
    } else if (plain.Write(cell)) {
      const auto shared = std::get<TextValue>(cell.value).string;
      band.marks.push_back({band.records.Records().size() - sizeof(u32), shared, false});
    }
  }
  rows.Advance();
}

// The vectors stay from band to band, with their memory.
void KSheetDataWriter::ReadHeldFormulas(Band& band) const {
  auto& formulas = band.heldFormulas;
  if (formulas.size() < band.held.size()) formulas.resize(band.held.size());
  for (size_t at = 0; at < band.held.size(); ++at) {
    const auto& cell = band.held[at];
    if (WritesTokensOf(cell)) cells_.ReadFormula(*cell.formula, formulas[at]);
  }
}

void KSheetDataWriter::WriteHeldCells(Band& band) {
  for (size_t at = 0; at < band.held.size(); ++at) {
    const bool shared = cellWriter_.Write(band.held[at], band.heldFormulas[at]);
    band.heldWritten.push_back({heldOut_.Records().size(), shared});
  }
  const auto records = heldOut_.Records();
  band.heldRecords.assign(records.begin(), records.end());
  heldOut_.ClearRecords();
}

void KSheetDataWriter::NumberStrings(Band& band, IRoomStream* room) {
  auto& sharedStrings = target_.env.SharedStrings();
  const auto records = band.records.Records();
  const auto& marks = band.marks;
  const auto numberInto = [&](auto&& join) {
    size_t taken = 0;
    for (size_t at = 0; at < marks.size(); ++at) {
      // The places of the strings come in no order, so they are fetched ahead.
      if (at + kMarksAhead < marks.size() && !marks[at + kMarksAhead].held) {
        sharedStrings.Prefetch(marks[at + kMarksAhead].value);
      }
      const auto& mark = marks[at];
      if (!mark.held) {
        SetSharedIndex(records, mark.offset, sharedStrings.GetIndex(mark.value));
        continue;
      }
      join(records.subspan(taken, mark.offset - taken));
      taken = mark.offset;
      const auto first = mark.value == 0 ? 0 : band.heldWritten[mark.value - 1].end;
      const auto& held = band.heldWritten[mark.value];
      if (held.shared) {
        const auto string = std::get<TextValue>(band.held[mark.value].value).string;
        SetSharedIndex(band.heldRecords, held.end - sizeof(u32), sharedStrings.GetIndex(string));
      }
      join(std::span(band.heldRecords).subspan(first, held.end - first));
    }
    join(records.subspan(taken));
  };
  if (room) {
    RoomWriter part(*room);
    numberInto([&part](ByteView more) { part.Write(more); });
    part.Fill();
  } else {
    auto& joined = band.joined;
    numberInto([&joined](ByteView more) { joined.insert(joined.end(), more.begin(), more.end()); });
  }
}

void KSheetDataWriter::JoinBand(Band& band, bool written) {
  target_.env.ThrowIfCancelled();
  if (auto* breakIo = target_.env.BreakIO()) {
    for (u32 row = 0; row < band.rowsWithCells; ++row) breakIo->Advance();
  }
  if (!written) out_.WriteRecords(band.joined);
}

void KSheetDataWriter::WriteRowHeader(KXlsbRecordWriter& out, i32 index, const LineInfo& row,
                                      std::span<const StoredCell> cells) {
  using namespace row_header;
  const auto [spans, spanCount] = SpansOf(cells);
  // Without a file's word, phonetic text is not shown.
  const auto flags = KeepUnowned(
      row.flagsAsRead, kOwned,
      kOutlineLevel.With(row.outlineLevel) | kCollapsed.If(row.collapsed) | kHidden.If(row.hidden) |
          kCustomHeight.If(row.customSize) | kHasFormat.If(row.format != kNoFormat) |
          kThickTop.If(row.thickTop) | kThickBottom.If(row.thickBottom));
  out.BeginRecord(BrtRowHdr)
      .I32(index)
      .U32(XfIndexOf(row.format))
      .U16(row.size)
      .U16(kFlagWord.In<u16>(flags))
      .U8(kFlagByte.In<u8>(flags))
      .U32(spanCount);
  for (const auto& [first, last] : std::span(spans).first(spanCount)) out.I32(first).I32(last);
  out.EndRecord();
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
