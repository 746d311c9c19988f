/*
 * Follows the macro project, its signatures, the toolbars and the control project from a package
 * through an opened book to a saved package. The project is a compound file held in one part, so
 * the tests build one in memory and open the saved part again to look inside. Signatures are
 * related to the project part and not to the workbook, and they live only as long as that project.
 * Most tests go through Open and Save, but the one for deep nesting drives the reader itself.
 */
#include <gmock/gmock.h>

#include "filter/core/import_context.h"
#include "filter/core/workbook_import.h"
#include "sdk/book_status.h"
#include "sdk/filter_medium.h"
#include "sdk/macros.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

/// A project whose one stream lies under `depth` storages.
Package PackageWithProject(int depth) {
  // project stays at the root while storage moves one level down with each turn, so the whole tree
  // is written and not just its innermost storage. With a depth of 0 the stream would lie in the
  // root.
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

// Both calls to at throw if there is no such part, so a part that was lost ends the test instead
// of comparing as empty.
Bytes ContentOf(const Package& package, PartKind kind) {
  return package.parts.at(package.Related(kWorkbookPart, kind).at(0));
}

TEST(MacroParts, TheProjectIsSavedUnlessTheUserDiscardsIt) {
  const auto book = Open(PackageWithProject(1));
  // The book keeps the format of the file it came from although it has macros.
  EXPECT_EQ(book->Get<IBookStatus>().Format(), BookFormat::BinaryWorkbook);
  const auto saved =
      StgOpenStorageOnStream(*CreateMemoryStream(ContentOf(Save(*book), PartKind::VbaProject)));
  EXPECT_EQ(ReadAll(*saved->OpenStorage(u"VBA")->OpenStream(u"Module1")), BytesOf("Sub Main"));

  // The flag is raised on the book that was just saved with its project, so it takes effect at the
  // next save without the book being opened again.
  book->Get<IBookStatus>().Raise(BookFlag::DiscardMacros);
  EXPECT_TRUE(Save(*book).Related(kWorkbookPart, PartKind::VbaProject).empty());
}

TEST(MacroParts, TheSignaturesStayWithTheProjectUntilItIsReplaced) {
  constexpr PartKind kSignatures[] = {PartKind::VbaProjectSignature,
                                      PartKind::VbaProjectSignatureAgile,
                                      PartKind::VbaProjectSignatureV3};
  auto package = PackageWithProject(1);
  // The signatures are added under this name as their owner, which is how the format ties a
  // signature to what it signs.
  const auto project = package.Related(kWorkbookPart, PartKind::VbaProject).at(0);
  // The start of a signature's structure, and a byte to tell the three apart.
  const auto signatureOf = [](PartKind kind) {
    auto bytes = Hex("30 82 06 7c");
    bytes.push_back(static_cast<u8>(kind));
    return bytes;
  };
  for (const auto kind : kSignatures) {
    package.Add(project, kind, "xl/signature" + std::to_string(static_cast<int>(kind)) + ".bin",
                signatureOf(kind));
  }
  const auto book = Open(package);

  const auto saved = Save(*book);
  // Looked up again in the saved package, since the project's name there need not be the stored
  // one.
  const auto savedProject = saved.Related(kWorkbookPart, PartKind::VbaProject).at(0);
  for (const auto kind : kSignatures) {
    const auto signatures = saved.Related(savedProject, kind);
    ASSERT_EQ(signatures.size(), 1u);
    EXPECT_EQ(saved.parts.at(signatures[0]), signatureOf(kind));
  }

  auto& vba = book->Get<IVbaProject>();
  // Setting any storage, here an empty one, replaces the project. The old signatures do not sign
  // the new content, so none may be saved with it.
  vba.SetStorage(*StgCreateDocfile());
  const auto resigned = Save(*book);
  const auto newProject = resigned.Related(kWorkbookPart, PartKind::VbaProject).at(0);
  for (const auto kind : kSignatures) EXPECT_TRUE(resigned.Related(newProject, kind).empty());
}

// A depth of 100 storages is still read, and 101 is one too many. The storage is then null, but
// the book's format still says that the file had macros.
TEST(MacroParts, AnAbsurdlyNestedProjectIsLeftOutButCountsAsMacros) {
  EXPECT_TRUE(Open(PackageWithProject(100))->Get<IVbaProject>().Storage());

  // Past the exports, which give the book a format that holds macros anyway.
  host::Book book;
  xlsb::KXlsbImportContext context(book);
  const auto medium = FilterMedium::OfPath(FileOf(PackageWithProject(101)));
  ASSERT_EQ(xlsb::KXlsbReader(medium, context).LoadWorkbook(), S_OK);
  EXPECT_FALSE(book.Get<IVbaProject>().Storage());
  EXPECT_EQ(book.Get<IBookStatus>().Format(), BookFormat::MacroWorkbook);
}

TEST(MacroParts, ToolbarsAndTheControlProjectAreCarriedAsTheyAre) {
  for (const auto kind : {PartKind::CommandBar, PartKind::XovProject}) {
    auto package = MakePackage();
    // Without the part in the source, the save must not make one up. This also shows that the part
    // found below comes from the package.
    EXPECT_TRUE(Resave(package).Related(kWorkbookPart, kind).empty());
    package.Add(kWorkbookPart, kind, "xl/opaque.bin", Hex("01 00 ff 80"));
    const auto book = Open(package);
    EXPECT_EQ(ContentOf(Save(*book), kind), Hex("01 00 ff 80"));
  }
}

}  // namespace
}  // namespace test
