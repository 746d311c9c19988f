// The rows and columns of a sheet, and its merged cells.
#pragma once

#include <optional>

#include "sdk/format.h"
#include "sdk/range.h"
#include "sdk/service.h"

/// A row or a column.
struct LineInfo {
  /// A row's height in twips, or a column's width in 1/256 of the default font's widest digit.
  u32 size = 0;
  /// For the cells that are not stored.
  FormatId format = kNoFormat;
  u8 outlineLevel = 0;
  bool hidden = false;
  bool collapsed = false;
  /// The user chose the size; of a column, perhaps by fitting it to its content.
  bool customSize = false;
  /// Of a column: the width follows its content. None for a column without a file behind it,
  /// which is taken to follow its content when its width is not the user's and not the default.
  std::optional<bool> bestFit;
  /// Of a row: room for a thick border above or below its cells.
  bool thickTop = false;
  bool thickBottom = false;
  /// Of a row: its format and its blank cells only repeat what the columns say.
  bool repeatsColumnFormats = false;
  /// Of columns read from a file: the number of the record that gave them, counted from 1, which
  /// keeps them apart from equal neighbours, so that a save gives the file's records back. 0 for
  /// others.
  u32 fileRecord = 0;
  /// Of a line read from a file: its flags as read (of a row, with the byte after them above
  /// bit 15). The bits that no member stands for are saved as they were.
  std::optional<u32> flagsAsRead{};

  bool operator==(const LineInfo&) const = default;
};

/// Neighbours that are alike.
struct LineRun {
  i32 first = 0;
  i32 last = 0;
  LineInfo info;

  bool operator==(const LineRun&) const = default;
};

/// The rows that were never set.
struct DefaultRow {
  u32 height = 300;
  bool customHeight = false;
  bool hidden = false;
  bool thickTop = false;
  bool thickBottom = false;
  /// The space below the text's base line, in pixels, where the file gives it.
  std::optional<u16> descent;
  /// Of a file's rows: their flags as read, of which the bits no member stands for are saved.
  std::optional<u32> flagsAsRead{};

  bool operator==(const DefaultRow&) const = default;
};

/// The columns that were never set.
struct DefaultColumn {
  /// In 1/256 of a digit. None: as wide as `digits` digits with their margins.
  std::optional<u32> width;
  u16 digits = 8;
  /// The file leaves the width to the digits, and so does a save; one without a file behind it
  /// gives the width.
  bool leftToDigits = false;

  bool operator==(const DefaultColumn&) const = default;
};

class ISheetLayout : public Service<SheetService::Layout> {
 public:
  /// Replaces what was set before. Throws E_INVALIDARG for a run that is reversed or off the grid.
  virtual void SetRows(const LineRun& rows) = 0;
  virtual void SetColumns(const LineRun& columns) = 0;

  /// Those that were set, in order.
  virtual std::vector<LineRun> RowRuns() const = 0;
  virtual std::vector<LineRun> ColumnRuns() const = 0;

  /// The default for one that was not set.
  virtual LineInfo Row(i32 row) const = 0;
  virtual LineInfo Column(i32 column) const = 0;

  virtual u8 HighestRowOutlineLevel() const = 0;
  virtual u8 HighestColumnOutlineLevel() const = 0;

  virtual const DefaultRow& GetDefaultRow() const = 0;
  virtual void SetDefaultRow(const DefaultRow& row) = 0;

  virtual const DefaultColumn& GetDefaultColumn() const = 0;
  virtual void SetDefaultColumn(const DefaultColumn& column) = 0;
  /// Of a column that was not set: the default's own width, or that of its digits.
  virtual u32 DefaultColumnWidth() const = 0;

  /// The width of a column that shows that many digits, with its margins.
  virtual u32 WidthOfDigits(u32 count) const = 0;

  /// For placing objects: whole pixels of a 96 dpi screen, whether or not the column is hidden.
  virtual u32 ColumnWidthInTwips(i32 column) const = 0;

  virtual const RangeList& MergedRanges() const = 0;
  virtual void Merge(std::span<const CellRange> ranges) = 0;
};
