#pragma once

#include <bitset>
#include <optional>

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"
#include "sdk/sheet_layout.h"

namespace xlsb {

/// Reads the used range, default sizes, columns, rows and merged cells of a sheet.
class KSheetLayoutReader {
 public:
  explicit KSheetLayoutReader(const SheetSource& source);

  bool Offer();

  // Row headers stand among the cells, whose reader calls these.

  /// Finishes the row before. None for a header that is cut short or off the grid.
  std::optional<i32> StartRow(FieldCursor header);
  void FinishRow();

  /// A row in the default format is watched: does it only repeat the formats of the columns, with a
  /// blank cell in each that has one? Any other cell ends the watch.
  void UpdateRowFormatTracking(i32 column, FormatId blankCellFormat);
  void EndRowFormatTracking() { trackedRow_.reset(); }

  /// The used range that the sheet gives, as read. None for a sheet that gives none.
  const std::optional<CellRange>& DeclaredRange() const { return declaredRange_; }

  /// The sheet gives its default row and column, even where the record is cut short.
  bool HasFormatInfo() const { return hasFormatInfo_; }

 private:
  void OnBrtWsDim(FieldCursor fields);
  void OnBrtWsFmtInfo(FieldCursor fields);
  void OnBrtWsFmtInfoEx14(FieldCursor fields);
  void OnBrtColInfo(FieldCursor fields);
  void OnBrtMergeCell(FieldCursor fields);
  void OnBrtEndMergeCells(FieldCursor fields);

  /// The sheet's, made at the first record that sets it: a sheet without one, as many are,
  /// keeps to the layout that the book shares among such sheets.
  ISheetLayout& Layout();

  const SheetSource& source_;
  ISheetLayout* layout_ = nullptr;
  RangeList merged_;
  bool hasFormatInfo_ = false;
  std::optional<CellRange> declaredRange_;

  using ColumnSet = std::bitset<kColumnCount>;
  ColumnSet formattedColumns_;
  u32 columnRecords_ = 0;
  ColumnSet columnsWithoutBlank_;
  std::optional<i32> trackedRow_;
};

}  // namespace xlsb
