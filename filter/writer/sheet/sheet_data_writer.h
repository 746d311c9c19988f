#pragma once

#include "filter/core/biff12/record_writer.h"
#include "filter/writer/sheet/cell_writer.h"
#include "filter/writer/sheet/sheet_target.h"
#include "sdk/cells.h"
#include "sdk/sheet_layout.h"

namespace xlsb {

/// Writes the grid of a sheet. Each operation is one record or block of the sheet part.
class KSheetDataWriter {
 public:
  explicit KSheetDataWriter(const SheetTarget& target);

  void WriteDimension();
  void WriteFormatInfo();
  void WriteColInfos();
  void WriteSheetData();

  /// Throws E_INVALIDARG for a range that leaves the grid.
  void WriteMergeCells();

 private:
  class RowsWithCells;
  struct Band;
  class ThreadBands;

  void WriteColInfo(const LineRun& columns);

  /// On a job thread.
  void WriteBand(Band& band, std::span<const LineRun> runs, ThreadBands& threadBands) const;
  void WriteUnsetRowsBefore(i32 end, Band& band, RowsWithCells& rows) const;
  void WriteRow(const LineInfo& row, Band& band, RowsWithCells& rows) const;
  static void WriteRowHeader(KXlsbRecordWriter& out, i32 index, const LineInfo& row,
                             std::span<const StoredCell> cells);
  void ReadHeldFormulas(Band& band) const;

  /// On the thread of the tables.
  void WriteHeldCells(Band& band);
  /// On the thread of the strings, which writes the band into `room` where there is one.
  void NumberStrings(Band& band, IRoomStream* room);
  void JoinBand(Band& band, bool written);

  const SheetTarget& target_;
  KXlsbRecordWriter& out_;
  const ISheetLayout& layout_;
  const ICells& cells_;
  const IStrings& strings_;
  /// Of the held cells of one band at a time.
  KXlsbRecordWriter heldOut_;
  KCellWriter cellWriter_;
};

}  // namespace xlsb
