/*
 * Prints the rows of each pivot cache as a table, with tabs between the values and the field names
 * as its heading. The workbook is opened first, and a second request loads the rows before they
 * are read. For each value, ValueOf finds what the record stands for and TextOf words it.
 */
#include <iostream>

#include <unistd.h>

#include "driver/commands.h"
#include "driver/printing.h"
#include "driver/session.h"
#include "platform/date_time.h"
#include "platform/overloaded.h"
#include "platform/text.h"
#include "sdk/pivot_caches.h"

namespace driver {
namespace {

// The parts are converted one by one, because braces do not allow a narrowing conversion.
std::string DateText(PackedDate date) {
  const auto part = [](u32 value) { return static_cast<i32>(value); };
  return ToUtf8(DateTimeToText({part(date.year), part(date.month), part(date.day), part(date.hour),
                                part(date.minute), part(date.second)}));
}

std::string TextOf(const IBook& book, const PivotValue& value) {
  // Dates have a lambda of their own; the generic one hands the other kinds to ScalarPrinter.
  return std::visit(Overloaded{[](PackedDate date) { return DateText(date); },
                               [&](const auto& scalar) { return ScalarPrinter{book}(scalar); }},
                    value);
}

// A record holds either the value itself or an index into the shared items of its field: index 0
// gives the first item. The result refers into the record or the field, so both must outlive it.
const PivotValue& ValueOf(const PivotRecordValue& value, const PivotCacheField& field) {
  const auto* item = std::get_if<PivotItemIndex>(&value);
  return item ? field.sharedItems[item->index].value : std::get<PivotValue>(value);
}

/// The names of the fields, then the rows, with tabs between the values.
void PrintRows(const IBook& book, const PivotCache& cache) {
  const auto fields = cache.SourceFields();
  // Takes a function from column index to text, so the heading and the rows share one layout.
  const auto printLine = [&](auto textOfColumn) {
    for (size_t i = 0; i < fields.size(); ++i) std::cout << (i > 0 ? "\t" : "") << textOfColumn(i);
    std::cout << '\n';
  };
  printLine([&](size_t i) { return Printable(fields[i]->name); });
  for (const auto& row : cache.records.rows) {
    // Column i of a row belongs to source field i, whose shared items resolve its index.
    printLine([&](size_t i) { return TextOf(book, ValueOf(row[i], *fields[i])); });
  }
}

void PrintPivotRecords(const Arguments& arguments) {
  const auto& file = arguments[0];
  Session session;
  session.Open(file);
  const auto caches = session.Book().Get<IPivotCaches>().All();
  if (caches.empty()) std::cout << "No pivot caches\n";
  // Progress is asked for only when standard error is a terminal, so a redirected one does not
  // collect it.
  const bool withProgress = isatty(STDERR_FILENO);
  session.Request(file, [&] { session.File().LoadPivotRows(withProgress); });
  for (u32 index = 0; index < caches.size(); ++index) {
    const auto& cache = caches[index];
    std::cout << "Cache " << index + 1;
    // Only a cache with a worksheet as its source has an address to tell.
    if (const auto* source = std::get_if<PivotWorksheetSource>(&cache.source)) {
      std::cout << " of " << Printable(source->address);
    }
    std::cout << ": " << cache.records.rows.size() << " rows\n";
    PrintRows(session.Book(), cache);
  }
}

}  // namespace

const Command kPivotRecords{"pivot-records",
                            "Print the rows of a workbook's pivot caches",
                            {{"FILE", "The workbook"}},
                            PrintPivotRecords};

}  // namespace driver
