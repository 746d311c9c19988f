#include "fuzz/support/checks.h"

#include <iostream>

#include "host/application/book_file.h"
#include "host/application/linked_file.h"
#include "tests/support/round_trip.h"
#include "tests/support/temp_folder.h"

namespace fuzz {
namespace {

/// Reads the file as for an external reference.
void Fetch(WStrView path) {
  constexpr CellRange kBlock{.lastRow = 40, .lastColumn = 20};
  host::LinkedFile file(test::SharedApplication(), path);
  if (file.SheetNames().empty()) return;
  file.FetchName(0, u"Sales");
  file.Fetch(0, kBlock);
}

/// Makes the requests that go back to the file after the open: the rows of all pivot caches, read
/// as the host reads them, through one open of the file.
void ReadOnDemand(host::BookFile& file) {
  SucceededOrRefused(ResultOf([&] { file.LoadPivotRows(/*withProgress=*/false); }));
}

}  // namespace

void Require(bool kept, std::string_view promise, HRESULT result) {
  if (kept) return;
  std::cerr << "Broken promise: " << promise << " (" << std::hex << result << ")\n";
  std::abort();
}

bool SucceededOrRefused(HRESULT result) {
  Require(result != E_UNEXPECTED && result != E_OUTOFMEMORY, "a failure has a cause", result);
  return Succeeded(result);
}

void CheckRoundTrip(ByteView input) {
  static const test::TempFolder folder;
  const auto path = folder.PathOf(u"input.xlsb");
  test::WriteFile(path, input);
  SucceededOrRefused(ResultOf([&] { Fetch(path); }));

  host::Book book;
  host::BookFile file(test::SharedApplication(), book);
  if (!SucceededOrRefused(ResultOf([&] { file.Open(FilterMedium::OfPath(path)); }))) return;
  ReadOnDemand(file);

  const auto saved = FilterMedium::OfStream(*CreateMemoryStream());
  auto result = ResultOf([&] { file.Save(saved, {.synchronous = true}); });
  Require(Succeeded(result), "a book that has opened can be saved", result);

  host::Book copy;
  result = ResultOf([&] { host::BookFile(test::SharedApplication(), copy).Open(saved); });
  Require(Succeeded(result), "a saved file opens", result);
}

}  // namespace fuzz
