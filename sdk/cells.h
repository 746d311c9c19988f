// The cells of a sheet, with their values and formulas.
#pragma once

#include <memory>
#include <optional>

#include "sdk/cell_value.h"
#include "sdk/token.h"

struct Cell {
  CellAddress address;
  CellValue value;
  FormatId format = kNoFormat;
  /// Of a formula: it is calculated whenever anything is.
  bool alwaysCalculate = false;
  /// Of a formula: the file's flags, of which a save changes only whether it is always
  /// calculated. None for a formula without a file behind it.
  std::optional<u16> formulaFlagsAsRead;
  /// Of a number without a formula: it is saved in eight bytes even where a shorter form holds it
  /// exactly, as the file it came from had it.
  bool wideNumber = false;
  /// The byte of flags of the cell's record, which says whether the cell shows phonetic text and
  /// holds bits that mean nothing, as a file gave it; 0 for a cell made here.
  u8 flagsByteAsRead = 0;

  bool operator==(const Cell&) const = default;
};

/// Cells that have one formula between them.
struct FormulaGroup {
  enum class Kind : u8 {
    /// Its results are spread over the range.
    Array = 2,
    /// Each member has the anchor's formula as if it had been copied there.
    Shared = 3,
  };

  Kind kind = Kind::Shared;
  /// The cell that has the formula; of an array, the first of the range.
  CellAddress anchor;
  CellRange range;
  /// Of an array: its range follows the size of its result.
  bool dynamic = false;
  /// Of a dynamic array that other cells are in the way of: what it would cover, even off the grid.
  std::optional<CellRange> blockedSpill;
  /// Of an array: the file's flags, of which a save changes only whether the formula is always
  /// calculated, which the anchor cell holds. None for an array without a file behind it.
  std::optional<u8> flagsAsRead;

  /// What the array's result covers, or would if it could.
  CellRange SpillRange() const { return blockedSpill.value_or(range); }

  bool operator==(const FormulaGroup&) const = default;
};

/// Names a formula of one sheet for ICells::ReadFormula.
using FormulaId = u32;

/// A cell as it is read back.
struct StoredCell : Cell {
  /// Of a member of a group: the anchor's.
  std::optional<FormulaId> formula;
  /// Null unless the cell is in one, as anchor or member. Valid for the life of the sheet.
  const FormulaGroup* group = nullptr;

  bool IsAnchor() const { return group && group->anchor == address; }
};

/// Walks the rows that have cells, from the top. The cells must not change meanwhile.
class IRowCursor : public Interface {
 public:
  /// The next row's cells from left to right, valid until the next call; empty after the last row.
  virtual std::span<const StoredCell> NextRow() = 0;
};

/// Cells are stored fastest in reading order. A cell replaces an earlier one at its address; one
/// that is off the grid throws E_INVALIDARG.
struct FilledCellCounts {
  size_t values = 0;
  size_t formulas = 0;

  bool operator==(const FilledCellCounts&) const = default;
};

class ICells : public Service<SheetService::Cells> {
 public:
  virtual void SetCell(const Cell& cell) = 0;
  virtual void SetFormulaCell(const Cell& cell, TokenSpan formula) = 0;

  /// Makes `cell` the anchor of a group. Throws E_INVALIDARG unless it is at `group.anchor`.
  virtual void SetGroupAnchor(const Cell& cell, TokenSpan formula, const FormulaGroup& group) = 0;

  /// A cell whose anchor has no group, or is replaced later, keeps only its value. So does one
  /// outside its array.
  virtual void SetGroupMember(const Cell& cell, CellAddress anchor) = 0;

  virtual std::optional<StoredCell> FindCell(CellAddress address) const = 0;
  virtual std::unique_ptr<IRowCursor> Rows() const = 0;

  /// Walks the rows from `firstRow` on. A cursor that this gave may walk on another thread while
  /// others walk too, as long as the cells do not change; it is made on the thread of the cells.
  virtual std::unique_ptr<IRowCursor> RowsFrom(i32 firstRow) const = 0;

  /// Replaces the content of `tokens`, whose memory is reused.
  virtual void ReadFormula(FormulaId id, TokenVector& tokens) const = 0;

  /// Of the cells that the rows give: those with a formula, and those with a value alone.
  virtual FilledCellCounts CountFilledCells() const = 0;

  /// The smallest range around the cells and the one last set, if that is valid.
  virtual std::optional<CellRange> UsedRange() const = 0;
  virtual void SetUsedRange(const CellRange& range) = 0;
};
