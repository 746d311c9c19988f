#pragma once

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

  void WriteColInfo(const LineRun& columns);
  void WriteUnsetRowsBefore(i32 end, RowsWithCells& rows);
  void WriteRow(const LineInfo& row, RowsWithCells& rows);
  void WriteRowHeader(i32 index, const LineInfo& row, std::span<const StoredCell> cells);

  const SheetTarget& target_;
  KXlsbRecordWriter& out_;
  const ISheetLayout& layout_;
  const ICells& cells_;
  KCellWriter cellWriter_;
};

}  // namespace xlsb
