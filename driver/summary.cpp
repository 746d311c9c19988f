/*
 * Prints a workbook as lines of a name, a tab and a description: first the sheets, then the
 * defined names, the links and connections, and last any macro project and change history. A sheet
 * line is written piece by piece. Its kind comes first, and PrintCount then appends each feature
 * with a leading comma, so a feature that the sheet lacks leaves no trace.
 */
#include "driver/summary.h"

#include <iostream>
#include <map>

#include "driver/printing.h"
#include "sdk/auto_filter.h"
#include "sdk/book_status.h"
#include "sdk/comments.h"
#include "sdk/conditional_formats.h"
#include "sdk/connections.h"
#include "sdk/drawing.h"
#include "sdk/external_books.h"
#include "sdk/hyperlinks.h"
#include "sdk/macros.h"
#include "sdk/names.h"
#include "sdk/pivot_tables.h"
#include "sdk/query_tables.h"
#include "sdk/shape.h"
#include "sdk/sheet_layout.h"
#include "sdk/sheet_protection.h"
#include "sdk/sparklines.h"
#include "sdk/tables.h"
#include "sdk/validations.h"

namespace driver {
namespace {

std::string_view KindText(SheetKind kind) {
  switch (kind) {
    case SheetKind::Worksheet: return "worksheet";
    case SheetKind::Dialog: return "dialog sheet";
    case SheetKind::Chart: return "chart sheet";
    case SheetKind::Macro: return "macro sheet";
    default: return "sheet";
  }
}

// The order decides: a form control or an embedded object is told as such, whatever its graphic.
// The kind of the shape matters only when the graphic is none of those listed.
std::string_view KindText(const drawing::AbstractShape& shape) {
  if (shape.formControl) return "control";
  if (shape.object) return "embedded object";
  switch (shape.graphic->kind) {
    case drawing::GraphicKind::Chart: return "chart";
    case drawing::GraphicKind::Slicer: return "slicer";
    case drawing::GraphicKind::Timeline: return "timeline";
    case drawing::GraphicKind::SmartArt: return "diagram";
    default: return shape.kind == drawing::ShapeKind::Picture ? "picture" : "shape";
  }
}

// The plural only adds an "s", so a noun must form it that way: 1 gives ", 1 table", 3 gives ", 3
// tables", and 0 prints nothing.
void PrintCount(size_t count, std::string_view noun) {
  if (count > 0) std::cout << ", " << count << ' ' << noun << (count == 1 ? "" : "s");
}

void PrintCellCounts(const ISheet& sheet) {
  const auto& cells = sheet.Get<ICells>();
  const auto counts = cells.CountFilledCells();
  // A sheet without filled cells stops here, before the used range is dereferenced.
  if (counts.values + counts.formulas == 0) return;
  std::cout << ", " << RangeText(sheet.Book(), *cells.UsedRange());
  PrintCount(counts.values, "value");
  PrintCount(counts.formulas, "formula");
}

void PrintRangeFeatureCounts(const ISheet& sheet) {
  PrintCount(sheet.Book().Get<ITables>().OnSheet(sheet.Index()).size(), "table");
  PrintCount(sheet.Get<IPivotTables>().All().size(), "pivot table");
  PrintCount(sheet.Get<IQueryTables>().All().size(), "query table");
  // A sheet has one filter or none, so the truth value serves as a count of 1 or 0.
  PrintCount(sheet.Get<ISheetAutoFilter>().Filter().has_value(), "autofilter");
  PrintCount(sheet.Get<ISheetLayout>().MergedRanges().size(), "merged range");
  PrintCount(sheet.Get<IConditionalFormats>().Count(), "conditional format");
  PrintCount(sheet.Get<IValidations>().All().size(), "validation");
  PrintCount(sheet.Get<IHyperlinks>().CellLinks().size(), "hyperlink");
  PrintCount(sheet.Get<ISparklineGroups>().All().size(), "sparkline group");
}

void PrintShapeCounts(const ISheet& sheet) {
  PrintCount(sheet.Get<IComments>().Layer().Shapes().size(), "comment");
  // The map sorts the kinds by name, so the order of the output does not depend on that of the
  // shapes. Its keys are views of string literals, which last as long as the program.
  std::map<std::string_view, size_t> counts;
  drawing::ForEachShape(sheet.Get<ISheetDrawing>().Layer().Shapes(), [&](const auto& shape) {
    // A group is not counted as a shape itself.
    if (!shape.IsGroup()) ++counts[KindText(shape)];
  });
  for (const auto& [kind, count] : counts) PrintCount(count, kind);
}

void PrintSheet(const ISheet& sheet) {
  // Gives a beginning such as "Data", a tab and "hidden protected worksheet", to which the counts
  // are added.
  std::cout << Printable(sheet.Name()) << '\t'
            << (sheet.Visibility() == SheetVisibility::Visible ? "" : "hidden ")
            << (sheet.Get<ISheetProtection>().Protection().locked ? "protected " : "")
            << KindText(sheet.Kind());
  PrintCellCounts(sheet);
  PrintRangeFeatureCounts(sheet);
  PrintShapeCounts(sheet);
  std::cout << '\n';
}

void PrintNames(const IBook& book) {
  const auto& names = book.Get<INames>();
  for (i32 index = 0; index < names.Count(); ++index) {
    const auto& name = names.At(index);
    // Leaves out names with a role other than Defined, hidden ones, and those without a formula to
    // show.
    if (name.role != NameRole::Defined || name.hidden || name.formula.empty()) continue;
    // A scope of 0 or more is the index of the sheet that the name belongs to, told as in
    // "Data!Rate"; a negative one gives no prefix.
    const auto scope = name.scope >= 0 ? book.Sheet(name.scope).Name() + u'!' : WStr();
    std::cout << Printable(scope + name.text) << "\tname, =" << FormulaText(book, name.formula)
              << '\n';
  }
}

void PrintLinks(const IBook& book) {
  const auto& links = book.Get<IExternalBooks>();
  // External books are numbered from 1, so the last number is the count itself.
  for (i32 number = 1; number <= links.Count(); ++number) {
    // A link without a path has nothing to be listed by and is skipped.
    if (const auto& path = links.At(number).path; !path.empty()) {
      std::cout << Printable(path) << "\tlink\n";
    }
  }
  for (const auto& connection : book.Get<IConnections>().All()) {
    std::cout << Printable(connection.name) << "\tconnection\n";
  }
}

}  // namespace

void PrintSummary(const IBook& book) {
  for (i32 index = 0; index < book.SheetCount(); ++index) PrintSheet(book.Sheet(index));
  PrintNames(book);
  PrintLinks(book);
  if (book.Get<IVbaProject>().Storage()) std::cout << "VBA\tmacro project\n";
  if (book.Get<IBookStatus>().Has(BookFlag::HasRevisionHeaders)) {
    std::cout << "History\ttracked changes\n";
  }
}

}  // namespace driver
