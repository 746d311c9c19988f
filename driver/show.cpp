/*
 * Opens a workbook and prints a summary of it, or the filled cells of one sheet when a sheet is
 * named. Each cell gets a line with address and value, and a third field if it has a formula.
 */
#include <iostream>

#include "driver/commands.h"
#include "driver/failure.h"
#include "driver/printing.h"
#include "driver/session.h"
#include "driver/summary.h"
#include "platform/text.h"
#include "sdk/cells.h"
#include "sdk/formulas.h"

namespace driver {
namespace {

// The cell must have a formula, since it is dereferenced here.
std::string CellFormulaText(const ISheet& sheet, const StoredCell& cell) {
  TokenVector tokens;
  sheet.Get<ICells>().ReadFormula(*cell.formula, tokens);
  const auto* group = cell.group;
  // The tokens of a shared formula are those of its anchor. If the anchor C2 holds =A2, the cell
  // C5 is three rows below, so its formula becomes =A5.
  if (group && group->kind == FormulaGroup::Kind::Shared) {
    ShiftReferences(tokens, cell.address.row - group->anchor.row,
                    cell.address.column - group->anchor.column);
  }
  const auto text = "=" + FormulaText(sheet.Book(), tokens);
  // An array formula is set in braces, as in {=SUM(A1:A3)}.
  return group && group->kind == FormulaGroup::Kind::Array ? "{" + text + "}" : text;
}

void PrintCells(const ISheet& sheet) {
  ForEachFilledCell(sheet, [&](const StoredCell& cell) {
    std::cout << RangeText(sheet.Book(), CellRange::Of(cell.address)) << '\t'
              << ValueText(sheet.Book(), cell.value);
    if (cell.formula) std::cout << '\t' << CellFormulaText(sheet, cell);
    std::cout << '\n';
  });
}

void Show(const Arguments& arguments) {
  Session session;
  session.Open(arguments[0]);
  const auto& book = session.Book();
  // An optional parameter left out is missing at the end, so the size tells whether a sheet was
  // named.
  if (arguments.size() > 1) {
    const auto name = FromUtf8(arguments[1]);
    const auto* sheet = book.FindSheet(name);
    if (!sheet) throw Failure::NoSuchSheet(arguments[0], name);
    return PrintCells(*sheet);
  }
  PrintSummary(book);
}

}  // namespace

const Command kShow{"show",
                    "List the sheets and what they hold, or the cells of one sheet",
                    {{"FILE", "The workbook"},
                     {"SHEET", "The sheet whose values and formulas to list", /*optional=*/true}},
                    Show};

}  // namespace driver
