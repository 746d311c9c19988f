#pragma once

#include "filter/core/biff12/record_types.h"
#include "filter/formula/encoder.h"
#include "filter/writer/sheet/sheet_target.h"
#include "sdk/cells.h"

namespace xlsb {

class KSstTable;

/// The XF of a cell, row or column.
constexpr u32 XfIndexOf(FormatId format) { return format == kNoFormat ? 0 : format; }

/// Writes the records of cells, and enters their strings in the table of the save.
class KCellWriter {
 public:
  explicit KCellWriter(const SheetTarget& target);

  void Write(std::span<const StoredCell> cells);

 private:
  KXlsbRecordWriter& BeginCell(RecordType type, const Cell& cell, u32 xf);
  KXlsbRecordWriter& BeginCell(RecordType type, const Cell& cell);
  std::optional<u32> AddRichValue(const StoredCell& cell);
  void BeginErrorCell(RecordType type, const StoredCell& cell);

  void WriteValueCell(const StoredCell& cell);
  void BeginNumberCell(const Cell& cell, double number);
  void BeginTextCell(const Cell& cell, const TextValue& text);

  void WriteFormulaCell(const StoredCell& cell);
  void BeginFormulaResult(const StoredCell& cell);
  void WriteArrayFormula(const StoredCell& anchor);
  void WriteSharedFormula(const StoredCell& anchor);
  TokenVector& FormulaOf(const StoredCell& cell);

  KXlsbWriterEnv& env_;
  KXlsbRecordWriter& out_;
  const ICells& cells_;
  const IStrings& strings_;
  KSstTable& sharedStrings_;
  KXlsbFormulaEncoder encoder_;
  TokenVector tokens_;
};

}  // namespace xlsb
