#include <gmock/gmock.h>

#include "sdk/book_status.h"
#include "sdk/macros.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

/// A project whose one stream lies under `depth` storages.
Package PackageWithProject(int depth) {
  const auto project = StgCreateDocfile();
  auto storage = project;
  for (int level = 0; level < depth; ++level) storage = storage->CreateStorage(u"VBA");
  WriteAll(*storage->CreateStream(u"Module1"), BytesOf("Sub Main"));
  const auto file = CreateMemoryStream();
  WriteCompoundFile(*project, *file);

  auto package = MakePackage();
  package.Add(kWorkbookPart, PartKind::VbaProject, "xl/vbaProject.bin", ReadAll(*file));
  return package;
}

Bytes ContentOf(const Package& package, PartKind kind) {
  return package.parts.at(package.Related(kWorkbookPart, kind).at(0));
}

TEST(MacroParts, TheProjectIsSavedUnlessTheUserDiscardsIt) {
  const auto book = Open(PackageWithProject(1));
  EXPECT_EQ(book->Get<IBookStatus>().Format(), BookFormat::BinaryWorkbook);
  const auto saved =
      StgOpenStorageOnStream(*CreateMemoryStream(ContentOf(Save(*book), PartKind::VbaProject)));
  EXPECT_EQ(ReadAll(*saved->OpenStorage(u"VBA")->OpenStream(u"Module1")), BytesOf("Sub Main"));

  book->Get<IBookStatus>().Raise(BookFlag::DiscardMacros);
  EXPECT_TRUE(Save(*book).Related(kWorkbookPart, PartKind::VbaProject).empty());
}

TEST(MacroParts, AnAbsurdlyNestedProjectIsLeftOut) {
  EXPECT_TRUE(Open(PackageWithProject(100))->Get<IVbaProject>().Storage());
  const auto book = Open(PackageWithProject(101));
  EXPECT_FALSE(book->Get<IVbaProject>().Storage());
  EXPECT_EQ(book->Get<IBookStatus>().Format(), BookFormat::BinaryWorkbook);
}

TEST(MacroParts, ToolbarsAndTheControlProjectAreCarriedAsTheyAre) {
  const std::pair<PartKind, BookFormat> cases[] = {
      {PartKind::CommandBar, BookFormat::Workbook},
      {PartKind::XovProject, BookFormat::BinaryWorkbook},
  };
  for (const auto& [kind, format] : cases) {
    auto package = MakePackage();
    EXPECT_TRUE(Resave(package).Related(kWorkbookPart, kind).empty());
    package.Add(kWorkbookPart, kind, "xl/opaque.bin", Hex("01 00 ff 80"));
    const auto book = Open(package);
    EXPECT_EQ(book->Get<IBookStatus>().Format(), format);
    EXPECT_EQ(ContentOf(Save(*book), kind), Hex("01 00 ff 80"));
  }
}

}  // namespace
}  // namespace test
