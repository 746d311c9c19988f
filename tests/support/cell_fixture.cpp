/*
 * Builds workbooks with extra cell formats and shared strings, and the cell records to put into
 * them. PackageWithCells takes the styles part of an ordinary package, enlarges two of its groups
 * and sets it back, so the indices in the header depend on the order of appending. CellsOf goes
 * the other way and takes the cells out of a package.
 */
#include "tests/support/cell_fixture.h"

#include <algorithm>

namespace test {
namespace {

/// Appends items to the counted group that `begin` opens and `end` closes.
void Extend(Records& records, u16 begin, const Records& items, u16 end) {
  // Both records must be present. With one font, the begin, font and end records stand at 0, 1 and
  // 2, so a further font gives the count 2 - 0 - 1 + 1 = 2.
  const auto first = std::ranges::find(records, begin, &Record::type);
  const auto last = std::ranges::find(records, end, &Record::type);
  *first = Record{begin}.U32(last - first - 1 + items.size());
  // The insertion comes last because it can leave `first` and `last` invalid.
  records.insert(last, items.begin(), items.end());
}

}  // namespace

Package PackageWithCells(const SheetFixture& sheet, const Records& stringItems) {
  auto package = MakePackage({.sheets = {sheet}});
  auto styles = package.RecordsOf(kStylesPart);
  const auto bold =
      Record{BrtFont, Hex("dc00 0100 bc02 0000 00 02 00 00 07010000000000ff 02")}.Text(u"Calibri");
  Extend(styles, BrtBeginFonts, {bold}, BrtEndFonts);
  Extend(styles, BrtBeginCellXFs,
         {{BrtXF, Hex("0000 0000 0100 0000 0000 00 00 1010 0200")},
          {BrtXF, Hex("0000 0000 0000 0000 0000 00 00 1090 0000")}},
         BrtEndCellXFs);
  package.Set(kStylesPart, styles);

  if (!stringItems.empty()) {
    const auto begin = Record{BrtBeginSst}.U32(stringItems.size()).U32(stringItems.size());
    package.Add(kWorkbookPart, PartKind::SharedStrings, kSharedStringsPart,
                Records{begin} + stringItems + Records{{BrtEndSst}});
  }
  return package;
}

// The byte before the text says whether runs follow it. Runs {0, 0} and {5, 1} give 1, the text,
// the count 2, then 0, 0, 5, 1; without runs the item ends after the text.
Record StringItem(WStrView text, std::initializer_list<std::pair<u16, u16>> runs) {
  auto item = Record{BrtSSTItem}.U8(runs.size() > 0).Text(text);
  if (runs.size() > 0) item.U32(runs.size());
  for (const auto& [start, font] : runs) item.U16(start).U16(font);
  return item;
}

Record FormulaCell(u32 column, double value, std::string_view tokensHex) {
  return CellRecord(BrtFmlaNum, column).F64(value).U16(0).Formula(tokensHex);
}

// The tokens hold only the anchor's row; its column goes into the extra data.
Record MemberCell(u32 column, double value, u32 anchorRow, u32 anchorColumn) {
  return CellRecord(BrtFmlaNum, column)
      .F64(value)
      .U16(0)
      .Formula(ToHex(Record{}.U8(1).U32(anchorRow).body), ToHex(Record{}.U32(anchorColumn).body));
}

Records CellsOf(const Package& package) {
  auto records = Block(package.RecordsOf(kSheetPart), BrtBeginSheetData, BrtEndSheetData);
  std::erase_if(records, [](const Record& record) {
    return record.type == BrtRowHdr || record.type == BrtBeginSheetData ||
           record.type == BrtEndSheetData;
  });
  return records;
}

}  // namespace test
