#include "tests/support/round_trip.h"

#include "host/application/application.h"
#include "host/application/book_file.h"
#include "platform/guid.h"
#include "platform/text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

// A book goes back to its file for pivot records and its change history.
WStr NewLastingPath() {
  static const TempFolder folder;
  static int count = 0;
  return folder.PathOf(u"Book" + IntToText(++count) + u".xlsb");
}

// Between them the tests' workbooks hold every record, so the fuzzers start from those.
void KeepAsSeed(const std::filesystem::path& file) {
  const char* folder = std::getenv("XLSB_SEEDS");
  if (folder) copy(file, std::filesystem::path(folder) / GuidToText(NewGuid()));
}

}  // namespace

host::Application& SharedApplication() {
  static host::UserInterface user;
  static host::Application application(user);
  return application;
}

WStr FileOf(const Package& package) {
  auto path = NewLastingPath();
  WriteFile(path, package.ToZip());
  KeepAsSeed(path);
  return path;
}

std::unique_ptr<host::Book> Open(const Package& package) {
  auto book = std::make_unique<host::Book>();
  host::BookFile(SharedApplication(), *book).Open(FilterMedium::OfPath(FileOf(package)));
  return book;
}

Package Save(host::Book& book, const host::SaveOptions& options) {
  const auto path = NewLastingPath();
  host::BookFile(SharedApplication(), book).Save(FilterMedium::OfPath(path), options);
  return Package::FromZip(ReadFile(path));
}

Package Resave(const Package& package) { return Save(*Open(package)); }

Records ResaveSheet(const Records& after) {
  return Resave(PackageWithSheetRecords(after)).RecordsOf(kSheetPart);
}

}  // namespace test
