#include <iostream>

#include "driver/commands.h"
#include "driver/failure.h"
#include "driver/printing.h"
#include "driver/session.h"
#include "platform/text.h"
#include "sdk/cells.h"
#include "sdk/drawing.h"
#include "sdk/formulas.h"
#include "sdk/names.h"

namespace driver {
namespace {

struct CellCounts {
  size_t values = 0;
  size_t formulas = 0;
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

std::string_view KindText(SheetKind kind) {
  switch (kind) {
    case SheetKind::Worksheet: return "worksheet";
    case SheetKind::Dialog: return "dialog sheet";
    case SheetKind::Chart: return "chart sheet";
    case SheetKind::Macro: return "macro sheet";
    default: return "sheet";
  }
}

void PrintCount(size_t count, std::string_view noun) {
  if (count > 0) std::cout << ", " << count << ' ' << noun << (count == 1 ? "" : "s");
}

void PrintSummary(ISheet& sheet) {
  CellCounts counts;
  ForEachFilledCell(sheet,
                    [&](const StoredCell& cell) { ++(cell.formula ? counts.formulas : counts.values); });

  std::cout << Printable(sheet.Name()) << '\t'
            << (sheet.Visibility() == SheetVisibility::Visible ? "" : "hidden ")
            << KindText(sheet.Kind());
  if (counts.values + counts.formulas > 0) {
    std::cout << ", " << RangeText(sheet.Book(), *sheet.Get<ICells>().UsedRange());
  }
  PrintCount(counts.values, "value");
  PrintCount(counts.formulas, "formula");
  PrintCount(sheet.Get<ISheetDrawing>().Layer().Shapes().size(), "shape");
  std::cout << '\n';
}

void PrintNames(const IBook& book) {
  const auto& names = book.Get<INames>();
  for (i32 index = 0; index < names.Count(); ++index) {
    const auto& name = names.At(index);
    if (name.role != NameRole::Defined || name.hidden || name.formula.empty()) continue;
    const auto scope = name.scope >= 0 ? book.Sheet(name.scope).Name() + u'!' : WStr();
    std::cout << Printable(scope + name.text) << "\tname, =" << FormulaText(book, name.formula)
              << '\n';
  }
}

std::string CellFormulaText(const ISheet& sheet, const StoredCell& cell) {
  TokenVector tokens;
  sheet.Get<ICells>().ReadFormula(*cell.formula, tokens);
  const auto* group = cell.group;
  if (group && group->kind == FormulaGroup::Kind::Shared) {
    ShiftReferences(tokens, cell.address.row - group->anchor.row,
                    cell.address.column - group->anchor.column);
  }
  const auto text = "=" + FormulaText(sheet.Book(), tokens);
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
  if (arguments.size() > 1) {
    const auto* sheet = book.FindSheet(FromUtf8(arguments[1]));
    if (!sheet) throw Failure(arguments[0], "there is no sheet \"" + arguments[1] + '"');
    return PrintCells(*sheet);
  }
  for (i32 index = 0; index < book.SheetCount(); ++index) PrintSummary(book.Sheet(index));
  PrintNames(book);
}

}  // namespace

const Command kShow{"show",
                    "List the sheets and what they hold, or the cells of one sheet",
                    {{"FILE", "The workbook"},
                     {"SHEET", "The sheet whose values and formulas to list", /*optional=*/true}},
                    Show};

}  // namespace driver
