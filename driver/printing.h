// The content of a workbook as text for one field of a line of output.
#pragma once

#include "sdk/cell_value.h"
#include "sdk/token.h"

class IBook;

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

}  // namespace driver
