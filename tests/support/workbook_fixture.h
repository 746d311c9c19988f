// The smallest workbooks, around the records that a test is about.
#pragma once

#include "tests/support/package.h"

namespace test {

inline const std::string kWorkbookPart = "xl/workbook.bin";
inline const std::string kStylesPart = "xl/styles.bin";
inline const std::string kSheetPart = "xl/worksheets/sheet1.bin";

/// "xl/worksheets/sheet2.bin" for 2, in a fixture and in a saved file alike.
std::string SheetPartName(int number);

struct SheetFixture {
  WStr name = u"Sheet1";

  /// The records before, inside and after the sheet data.
  Records before;
  Records cells;
  Records after;
};

struct WorkbookFixture {
  /// Sheet n, counted from 1, has the tab id n and the relationship id "rId<n>".
  std::vector<SheetFixture> sheets = std::vector<SheetFixture>(1);

  /// The records of the workbook part before and after the list of sheets.
  Records beforeSheets;
  Records afterSheets;

  /// Records of the styles part, after one font, two fills, one border, one cell format and the
  /// Normal style.
  Records styles;
};

Package MakePackage(const WorkbookFixture& workbook = {});

/// A workbook of one sheet with these records after its sheet data.
Package PackageWithSheetRecords(const Records& after);

/// The records after the list of sheets by which a formula's reference 0 means that sheet, from 0.
Records ReferenceToSheet(i32 sheet);

/// A plain row header, and the start of a cell record, to which its value is appended.
Record RowHeader(u32 row);
Record CellRecord(u16 type, u32 column, u32 xf = 0);

}  // namespace test
