// Workbooks for tests of cells.
#pragma once

#include "tests/support/workbook_fixture.h"

namespace test {

inline const std::string kSharedStringsPart = "xl/sharedStrings.bin";
inline const std::string kMetadataPart = "xl/metadata.bin";

// What PackageWithCells has besides font 0 and cell format 0.
inline constexpr u32 kBoldFont = 1;
inline constexpr u32 kBoldXf = 1;
inline constexpr u32 kQuotePrefixXf = 2;

/// A workbook of one sheet, with a shared-string part when there are items for it.
Package PackageWithCells(const SheetFixture& sheet, const Records& stringItems = {});

/// Runs are pairs of a first character and a font.
Record StringItem(WStrView text, std::initializer_list<std::pair<u16, u16>> runs = {});

/// A formula cell with a number, and one that takes its formula from an anchor.
Record FormulaCell(u32 column, double value, std::string_view tokensHex);
Record MemberCell(u32 column, double value, u32 anchorRow, u32 anchorColumn);

/// The records inside the first sheet's data, without the row headers.
Records CellsOf(const Package& package);

}  // namespace test
