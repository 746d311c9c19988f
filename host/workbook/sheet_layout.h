/*
 * Answers for the sizes of a sheet's rows and columns from runs of lines that were set, and from
 * the defaults where a line has none. Widths are counted from an estimated digit width of the
 * book's font 0, worked out anew on each call, so a change of that font shows at once.
 */
#pragma once

#include <optional>

#include "host/workbook/line_runs.h"

class ISheet;

namespace host {

class SheetLayout final : public ISheetLayout {
 public:
  explicit SheetLayout(const ISheet& sheet) : sheet_(sheet) {}

  void SetRows(const LineRun& rows) override { rows_.Set(rows); }
  void SetColumns(const LineRun& columns) override { columns_.Set(columns); }
  std::vector<LineRun> RowRuns() const override { return rows_.All(); }
  std::vector<LineRun> ColumnRuns() const override { return columns_.All(); }
  LineInfo Row(i32 row) const override;
  LineInfo Column(i32 column) const override;
  u8 HighestRowOutlineLevel() const override { return rows_.HighestOutlineLevel(); }
  u8 HighestColumnOutlineLevel() const override { return columns_.HighestOutlineLevel(); }

  const DefaultRow& GetDefaultRow() const override { return defaultRow_; }
  void SetDefaultRow(const DefaultRow& row) override { defaultRow_ = row; }
  const DefaultColumn& GetDefaultColumn() const override { return defaultColumn_; }
  void SetDefaultColumn(const DefaultColumn& column) override { defaultColumn_ = column; }
  u32 DefaultColumnWidth() const override;
  // With a digit of 7 pixels, 8 digits take 8 * 7 + 5 = 61 pixels, rounded up to 64, which gives
  // 64 * 256 / 7 = 2340.
  u32 WidthOfDigits(u32 count) const override;
  u32 ColumnWidthInTwips(i32 column) const override;

  const RangeList& MergedRanges() const override { return merged_; }
  void Merge(std::span<const CellRange> ranges) override;

 private:
  u64 DigitPixels() const;

  // Leads to the book's styles, so the sheet has to outlive this object.
  const ISheet& sheet_;
  LineRuns rows_{kRowCount};
  LineRuns columns_{kColumnCount};
  DefaultRow defaultRow_;
  DefaultColumn defaultColumn_;
  RangeList merged_;
};

}  // namespace host
