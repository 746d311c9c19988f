// The content of a workbook as the commands print it: each text is one field of a line.
#pragma once

#include "sdk/cells.h"
#include "sdk/token.h"
#include "sdk/workbook.h"

namespace driver {

/// UTF-8 with control characters escaped, so that a file can neither break the lines of the output
/// nor send commands to the terminal.
std::string Printable(WStrView text);

/// "B2" or "B2:C5".
std::string RangeText(const IBook& book, const CellRange& range);

/// Without the leading "=".
std::string FormulaText(const IBook& book, TokenSpan formula);

/// As it is stored, without its number format.
std::string ValueText(const IBook& book, const CellValue& value);

/// Visits a value that stands by itself, outside the cells of `book`.
struct ScalarPrinter {
  std::string operator()(const auto& value) const { return ValueText(book, value); }
  std::string operator()(ErrorCode code) const { return ValueText(book, ErrorValue{code}); }
  std::string operator()(const WStr& text) const { return Printable(text); }

  const IBook& book;
};

/// A cell that has only a format is not one that the user thinks of as there.
template <class Visit>
void ForEachFilledCell(const ISheet& sheet, Visit visit) {
  const auto rows = sheet.Get<ICells>().Rows();
  for (auto row = rows->NextRow(); !row.empty(); row = rows->NextRow()) {
    for (const auto& cell : row) {
      if (cell.formula || !std::holds_alternative<std::monostate>(cell.value)) visit(cell);
    }
  }
}

}  // namespace driver
