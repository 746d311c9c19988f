/*
 * Writes minimal workbook, sheet and styles parts and leaves gaps in them where a test's own
 * records go. `MakePackage` adds the sheets first, collects the relationship id of each in the
 * list of sheets, and writes the workbook part last, around that list.
 */
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

// The count is the number of records, so each item must be a single record; a nested block would
// be counted too high.
Records Counted(u16 begin, const Records& items, u16 end) {
  return Records{Record{begin}.U32(items.size())} + items + Records{{end}};
}

Records StylesPart(const Records& further) {
  const auto font =
      Record{BrtFont, Hex("dc00 0000 9001 0000 00 02 00 00 07010000000000ff 02")}.Text(u"Calibri");
  const auto fill = [](u32 pattern) {
    return Record{BrtFill}.U32(pattern).Raw("03400000000000ff 03410000ffffffff").Zeros(48);
  };
  Record border{BrtBorder, Hex("00")};
  for (int side = 0; side < 5; ++side) border.Raw("0000 0100000000000000");
  // The same 16 bytes as `XfRecord` writes, with zeros for number format, font, fill, border,
  // rotation and indent. The parent 0xFFFF means none, for the style's own format; the cell format
  // has parent 0, the first of those.
  const auto xf = [](u32 parent) { return Record{BrtXF}.U16(parent).Zeros(10).Raw("1010 0000"); };
  const auto normal = Record{BrtStyle}.U32(0).Raw("0100 00 ff").Text(u"Normal");

  return Records{{BrtBeginStyleSheet}} + Counted(BrtBeginFonts, {font}, BrtEndFonts) +
         Counted(BrtBeginFills, {fill(0), fill(17)}, BrtEndFills) +
         Counted(BrtBeginBorders, {border}, BrtEndBorders) +
         Counted(BrtBeginCellStyleXFs, {xf(0xFFFF)}, BrtEndCellStyleXFs) +
         Counted(BrtBeginCellXFs, {xf(0)}, BrtEndCellXFs) +
         Counted(BrtBeginStyles, {normal}, BrtEndStyles) + further + Records{{BrtEndStyleSheet}};
}

Records SheetPart(const SheetFixture& sheet) {
  return Records{{BrtBeginSheet}} + sheet.before + Records{{BrtBeginSheetData}} + sheet.cells +
         Records{{BrtEndSheetData}} + sheet.after + Records{{BrtEndSheet}};
}

}  // namespace

std::string SheetPartName(int number) {
  return "xl/worksheets/sheet" + std::to_string(number) + ".bin";
}

Package MakePackage(const WorkbookFixture& workbook) {
  Package package;
  Records sheetList;
  int number = 0;
  for (const auto& sheet : workbook.sheets) {
    // The number grows here, before the next statement uses it: the second sheet gets sheet2.bin
    // and the tab id 2. The styles are added after the loop so that the sheets get the first
    // relationship ids.
    const auto id =
        package.Add(kWorkbookPart, PartKind::Worksheet, SheetPartName(++number), SheetPart(sheet));
    sheetList.push_back(Record{BrtBundleSh}.U32(0).U32(number).Text(id).Text(sheet.name));
  }
  package.Add(kWorkbookPart, PartKind::Styles, kStylesPart, StylesPart(workbook.styles));
  package.Add("", PartKind::Workbook, kWorkbookPart,
              Records{{BrtBeginBook}} + workbook.beforeSheets + Records{{BrtBeginBundleShs}} +
                  sheetList + Records{{BrtEndBundleShs}} + workbook.afterSheets +
                  Records{{BrtEndBook}});
  return package;
}

Package PackageWithSheetRecords(const Records& after) {
  return MakePackage({.sheets = {{.after = after}}});
}

// The single entry names link 0, which is the BrtSupSelf before it, and the sheet as both first
// and last. For 1 it holds 1, 0, 1, 1, and reference 0 then means the second sheet.
Records ReferenceToSheet(i32 sheet) {
  return {{BrtBeginExternals},
          {BrtSupSelf},
          Record{BrtExternSheet}.U32(1).U32(0).I32(sheet).I32(sheet),
          {BrtEndExternals}};
}

// The height of 300 is in twentieths of a point, so 15 points.
Record RowHeader(u32 row) { return Record{BrtRowHdr}.U32(row).U32(0).U16(300).Zeros(3).U32(0); }

// A cell stores only its column. Its row is that of the last row header before it, so the order of
// the records places it.
Record CellRecord(u16 type, u32 column, u32 xf) { return Record{type}.U32(column).U32(xf); }

}  // namespace test
