#include <random>

#include <gtest/gtest.h>

#include "sdk/package_parts.h"
#include "sdk/results.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

class Document : public testing::Test {
 protected:
  Document() { server_.Startup(); }
  ~Document() override { server_.Shutdown(); }

  static auto Open(Bytes zip) {
    return SpreadsheetDocument::Open(*CreateMemoryStream(std::move(zip)));
  }

  /// Compressible, but not so much that the pieces of a large part look alike.
  static Bytes Noise(size_t size) {
    std::minstd_rand random(size);
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(), [&] { return random() % 4; });
    return bytes;
  }

 private:
  OpenXmlServer server_;
};

TEST_F(Document, FindsPartsByRelationshipWhateverTheirNames) {
  const std::string office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const auto relationship = [&](const std::string& type, const std::string& target) {
    return BytesOf("<Relationships><Relationship Id='a' Type='" + office + type + "' Target='" +
                   target + "'/></Relationships>");
  };
  const auto document = Open(Zip({
      {"[content_types].xml",
       BytesOf("<Types><Default Extension='BIN' ContentType='one'/>"
               "<Override PartName='/My Styles.bin' ContentType='two'/></Types>")},
      {"_rels/.rels", relationship("officeDocument", "/ODD/book.bin")},
      {"odd/Book.bin", {}},
      {"odd/_rels/book.bin.rels", relationship("styles", "..\\..\\./my%20styles.bin")},
      {"my styles.bin", BytesOf("styles")},
  }));

  const auto* workbook = document->GetWorkbookPart();
  EXPECT_EQ(workbook->ContentType(), u"one");
  EXPECT_EQ(workbook->GetStylesPart()->ContentType(), u"two");
  EXPECT_EQ(ReadAll(*workbook->GetStylesPart()->GetStream()), BytesOf("styles"));
  EXPECT_EQ(workbook->GetWorksheetPart(u"a"), nullptr);
}

TEST_F(Document, RefusesWhatIsNoPackageAndWhatIsABomb) {
  EXPECT_FALSE(Open({}));
  EXPECT_FALSE(Open(BytesOf("just some text that is long enough to be searched for an archive")));
  EXPECT_FALSE(Open(Zip({{"readme", {}}})));

  auto bomb = MakePackage();
  bomb.parts[kSheetPart] = Bytes(80 << 20);
  EXPECT_EQ(ResultOf([&] { Open(bomb.ToZip()); }), kLimitExceeded);
}

TEST_F(Document, RefusesAnAbsurdlyLongRelationship) {
  auto package = MakePackage();
  package.Relate(kWorkbookPart,
                 {.type = "link", .target = Repeated("a", 100'000), .external = true});
  EXPECT_EQ(ResultOf([&] { Open(package.ToZip())->GetWorkbookPart()->Relationships(); }),
            kLimitExceeded);
}

TEST_F(Document, APartCannotBeReadOverAndOver) {
  for (const size_t size : {1, 4 << 20}) {
    auto package = MakePackage();
    package.parts[kStylesPart] = Bytes(size);
    const auto document = Open(package.ToZip());
    const auto read = [&](int times) {
      while (times-- > 0) ReadAll(*document->GetWorkbookPart()->GetStylesPart()->GetStream());
    };
    EXPECT_EQ(ResultOf([&] { read(3); }), S_OK);
    EXPECT_EQ(ResultOf([&] { read(20'000); }), kLimitExceeded);
  }
}

TEST_F(Document, ADamagedEntryFailsItsReader) {
  for (const size_t size : {5'000, 2'500'000}) {
    auto package = MakePackage();
    package.parts[kSheetPart] = Noise(size);
    const auto document = Open(WithWrongChecksum(package.ToZip(), kSheetPart));
    const auto stream = document->GetWorkbookPart()->GetWorksheetPart(u"rId1")->GetStream();
    Bytes content(size);
    EXPECT_EQ(ResultOf([&] { ReadSome(*stream, content); }), kDamagedPart);
  }
}

TEST_F(Document, NamesRelatesAndStoresAddedParts) {
  const auto large = Noise(3'300'000);
  const auto target = CreateMemoryStream(Bytes(5'000'000));
  const auto document = SpreadsheetDocument::Create(*target);
  auto& workbook = document->AddWorkbookPart();
  EXPECT_EQ(workbook.AddWorksheetPart(SheetKind::Module), nullptr);
  auto& sheet = *workbook.AddWorksheetPart(SheetKind::Worksheet);
  WriteAll(*sheet.GetStream(), large);
  const auto linkId = sheet.AddExternalRelationship(u"link", u"a&b");
  for (const auto* wish : {u"../../x y.png", u"/X_Y.png"}) {
    sheet.AddPart({u"picture", u"image/png", wish}).Persist(BytesOf("png"));
  }
  document->Finish();

  const auto saved = Package::FromZip(ReadAll(*target));
  EXPECT_EQ(workbook.GetWorksheetPart(1), &sheet);
  EXPECT_EQ(saved.LinkOf(kWorkbookPart, workbook.IdOf(sheet)).target, kSheetPart);
  EXPECT_EQ(saved.contentTypes.at(kSheetPart), "application/vnd.ms-excel.worksheet");
  EXPECT_TRUE(saved.parts.at(kSheetPart) == large);
  EXPECT_EQ(saved.LinkOf(kSheetPart, linkId).target, "a&b");
  EXPECT_EQ(saved.LinkOf(kSheetPart, u"rId2").target, "x_y.png");
  EXPECT_EQ(saved.LinkOf(kSheetPart, u"rId3").target, "X_Y1.png");

  const auto reopened = Open(ReadAll(*target));
  EXPECT_TRUE(ReadAll(*reopened->FindPartByUrl(u"/xl/worksheets/sheet1.bin")->GetStream()) ==
              large);
}

TEST_F(Document, CopiesItselfWithOnePartReplaced) {
  const auto zip = MakePackage().ToZip();
  const auto document = Open(zip);
  const auto copy = CreateMemoryStream();
  document->CopyReplacing(*document->GetWorkbookPart()->GetStylesPart(), BytesOf("other"), *copy);

  auto expected = Unzip(zip);
  expected[kStylesPart] = BytesOf("other");
  EXPECT_EQ(Unzip(ReadAll(*copy)), expected);
}

}  // namespace
}  // namespace test
