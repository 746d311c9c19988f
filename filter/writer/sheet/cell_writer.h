#pragma once

#include "filter/core/biff12/record_types.h"
#include "filter/formula/encoder.h"
#include "filter/writer/sheet/sheet_target.h"
#include "sdk/cells.h"

namespace xlsb {

/// The XF of a cell, row or column.
constexpr u32 XfIndexOf(FormatId format) { return format == kNoFormat ? 0 : format; }

/// A plain cell needs nothing of the save's tables but the index of a shared string, so its
/// records can be made apart from the other cells' and joined to them in order: a number, a truth,
/// a blank, or a text without a quote prefix.
bool IsPlainCell(const StoredCell& cell);

/// Writes the records of plain cells, on any thread. A shared string's index is left to the
/// caller, which numbers the strings in the order of their cells.
class KPlainCellWriter {
 public:
  KPlainCellWriter(KXlsbRecordWriter& out, const IStrings& strings)
      : out_(out), strings_(strings) {}

  /// Whether the cell is of a shared string, whose index is to take the place of the last four
  /// bytes written. A flag, not the string, since a result that came through memory in parts
  /// would stall the caller on every cell.
  bool Write(const StoredCell& cell);

 private:
  KXlsbRecordWriter& out_;
  const IStrings& strings_;
};

/// Whether writing the cell takes the tokens of its formula: a formula of the cell's own, or the
/// one that a group's anchor holds for its members. These can be read on any thread.
bool WritesTokensOf(const StoredCell& cell);

/// Writes the records of cells, and enters their formats, values and formulas in the tables of
/// the save, so cells are written in order. A shared string's index is left to the caller, as of
/// a plain cell.
class KCellWriter {
 public:
  KCellWriter(const SheetTarget& target, KXlsbRecordWriter& out);

  /// Whether the cell is of a shared string, whose index is to take the place of the last four
  /// bytes written, as of a plain cell. `formula` holds the tokens of the cell's formula where
  /// WritesTokensOf, which the writer may change.
  bool Write(const StoredCell& cell, TokenVector& formula);

 private:
  KXlsbRecordWriter& BeginCell(RecordType type, const Cell& cell);
  std::optional<u32> AddRichValue(const StoredCell& cell);
  void BeginErrorCell(RecordType type, const StoredCell& cell);

  bool WriteValueCell(const StoredCell& cell);
  bool WriteTextCell(const Cell& cell, const TextValue& text);

  void WriteFormulaCell(const StoredCell& cell, TokenVector& formula);
  void BeginFormulaResult(const StoredCell& cell);
  void WriteArrayFormula(const StoredCell& anchor, TokenVector& formula);
  void WriteSharedFormula(const StoredCell& anchor, TokenVector& formula);

  KXlsbWriterEnv& env_;
  KXlsbRecordWriter& out_;
  const IStrings& strings_;
  KXlsbFormulaEncoder encoder_;
};

}  // namespace xlsb
