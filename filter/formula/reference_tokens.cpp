#include "filter/formula/reference_tokens.h"

#include <algorithm>

#include "filter/formula/ptg.h"

namespace xlsb {
namespace {

/// A row past the grid stays there, rather than on another row; only an offset wraps. One past
/// the rows that the model holds is its last.
CellAddress AddressOf(RgceLoc cell, RelativeParts relativeParts) {
  const bool isOffset =
      relativeParts == RelativeParts::Offsets && col_rel::kRowRelative.In(cell.columnWord);
  const auto row = isOffset ? cell.row & kLastRow : std::min<u32>(cell.row, INT32_MAX);
  return {static_cast<i32>(row), col_rel::kColumn.In<i32>(cell.columnWord)};
}

AbsoluteParts AbsolutePartsOf(RgceLoc cell) {
  return {!col_rel::kRowRelative.In(cell.columnWord),
          !col_rel::kColumnRelative.In(cell.columnWord)};
}

void PutCornersInOrder(RefToken& area) {
  auto& range = area.range;
  if (range.lastRow < range.firstRow && !area.firstAbsolute.row && !area.lastAbsolute.row) {
    std::swap(range.firstRow, range.lastRow);
  }
  if (range.lastColumn < range.firstColumn && !area.firstAbsolute.column &&
      !area.lastAbsolute.column) {
    std::swap(range.firstColumn, range.lastColumn);
  }
}

// The `$` of the dimension that spans the grid stay as read: a file may keep A1:A1048576 with
// relative rows, and a save gives those bits back.
void NormalizeWholeRowColumnArea(RefToken& area, RelativeParts relativeParts) {
  // The offsets 0 and -1 look like the two edges of the grid, and are neighbours.
  const auto arePlaces = [&](bool firstAbsolute, bool lastAbsolute) {
    return firstAbsolute == lastAbsolute &&
           (firstAbsolute || relativeParts == RelativeParts::Places);
  };
  const auto& range = area.range;
  // A row past the grid can be any 32-bit number, so the spans are taken wider.
  if (i64{range.lastColumn} - range.firstColumn == kLastColumn &&
      arePlaces(area.firstAbsolute.column, area.lastAbsolute.column)) {
    area.wholeRows = true;
  } else if (i64{range.lastRow} - range.firstRow == kLastRow &&
             arePlaces(area.firstAbsolute.row, area.lastAbsolute.row)) {
    area.wholeColumns = true;
  }
}

}  // namespace

RefToken MakeCellRefToken(RgceLoc cell, RelativeParts relativeParts) {
  const auto absolute = AbsolutePartsOf(cell);
  return {CellRange::Of(AddressOf(cell, relativeParts)), absolute, absolute};
}

RefToken MakeAreaRefToken(RgceLoc first, RgceLoc last, RelativeParts relativeParts) {
  const auto from = AddressOf(first, relativeParts);
  const auto to = AddressOf(last, relativeParts);
  RefToken area{.range = {from.row, to.row, from.column, to.column},
                .firstAbsolute = AbsolutePartsOf(first),
                .lastAbsolute = AbsolutePartsOf(last),
                .isArea = true};
  if (relativeParts == RelativeParts::Places) PutCornersInOrder(area);
  NormalizeWholeRowColumnArea(area, relativeParts);
  return area;
}

RefToken ReadNameReference(ByteCursor& fields, bool isArea, RowWidth width) {
  const auto readRow = [&]() -> u32 {
    return width == RowWidth::Wide ? fields.U32() : fields.U16();
  };
  if (!isArea) {
    const auto row = readRow();
    return MakeCellRefToken({row, fields.U16()}, RelativeParts::Offsets);
  }
  RgceLoc first{.row = readRow()};
  RgceLoc last{.row = readRow()};
  first.columnWord = fields.U16();
  last.columnWord = fields.U16();
  return MakeAreaRefToken(first, last, RelativeParts::Offsets);
}

SheetSpan MakeSheetSpan(i32 first, i32 last) {
  if (first == kCallingSheet && last == kCallingSheet) return {first, last};
  if (first < 0 || last < 0) return {};
  return {std::min(first, last), std::max(first, last)};
}

}  // namespace xlsb
