/*
 * Looks up a sheet in a linked file and prints either a range of its cells or what a defined name
 * stands for. The file is opened in one request and read in a second, so that Ctrl-C and failures
 * are handled in both. A name that refers to cells ends in the same PrintCells as a range does.
 */
#include <iostream>

#include "driver/commands.h"
#include "driver/failure.h"
#include "driver/printing.h"
#include "driver/session.h"
#include "host/application/linked_file.h"
#include "host/formula/a1_notation.h"
#include "platform/text.h"

namespace driver {
namespace {

/// A line for each cell: its sheet and address, its value and its number format.
void PrintCells(const IBook& book, host::LinkedFile& file, SheetSpan sheets,
                const CellRange& range) {
  // The last sheet of a span is part of it: {2, 2} is one sheet.
  for (i32 sheet = sheets.first; sheet <= sheets.last; ++sheet) {
    for (const auto& cell : file.Fetch(sheet, range)) {
      std::cout << Printable(file.SheetNames()[sheet]) << '!'
                << RangeText(book, CellRange::Of(cell.address)) << '\t'
                << std::visit(ScalarPrinter{book}, cell.value) << '\t'
                << Printable(cell.numberFormat) << '\n';
    }
  }
}

void PrintName(const IBook& book, host::LinkedFile& file, i32 sheet, WStrView name) {
  auto value = file.FetchName(sheet, name);
  if (const auto* reference = std::get_if<RefToken>(&value)) {
    const auto sheets = reference->sheets.value_or(SheetSpan{});
    // With three sheets, a span may reach index 2 at most; one outside the file is printed as a
    // Ref error instead of indexing past the names.
    if (sheets.first >= 0 && sheets.last < std::ssize(file.SheetNames())) {
      return PrintCells(book, file, sheets, reference->range);
    }
    value = ErrorToken{ErrorCode::Ref};
  }
  // The value is a single token, printed as a formula of that one token.
  std::cout << Printable(name) << '\t' << FormulaText(book, {&value, 1}) << '\n';
}

void Fetch(const Arguments& arguments) {
  const auto& path = arguments[0];
  const auto sheetName = FromUtf8(arguments[1]);
  const auto wanted = FromUtf8(arguments[2]);
  const auto medium = MediumOf(path);
  Session session;
  // Declared after the session, so it is destroyed before the application that it was made with.
  std::optional<host::LinkedFile> file;
  session.Request(path, [&] { file.emplace(session.Application(), medium.path); });

  const auto sheet = file->FindSheet(sheetName);
  // Thrown outside a request, because Request words its failures from a result code.
  if (!sheet) throw Failure::NoSuchSheet(path, sheetName);
  session.Request(path, [&] {
    // An address is tried first, so a text that reads as one is not looked up as a name.
    if (const auto address = host::ParseAddress(wanted)) {
      PrintCells(session.Book(), *file, {*sheet, *sheet}, address->range);
    } else {
      PrintName(session.Book(), *file, *sheet, wanted);
    }
  });
}

}  // namespace

const Command kFetch{
    "fetch",
    "Print values from a workbook that is not opened, as for an external reference",
    {{"FILE", "The workbook"},
     {"SHEET", "The name of a sheet"},
     {"RANGE", "Cells such as A1:C9, or a defined name"}},
    Fetch};

}  // namespace driver
