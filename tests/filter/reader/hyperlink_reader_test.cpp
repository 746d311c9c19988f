/*
 * Round-trips the hyperlink records of one sheet and compares what a save writes with what was
 * read. Links out of the book are followed from the record's id to a relationship of the sheet
 * part, so those tests look at the record and at the relationship; links into the book are judged
 * by their texts. Most cases put raw records in a package, while others add links through
 * IHyperlinks to an opened book and then save it.
 */
#include <gmock/gmock.h>

#include "host/application/book_file.h"
#include "platform/text.h"
#include "sdk/hyperlinks.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

// Rfx takes first row, last row, first column, last column, so the link covers rows 1-2 and
// columns 3-4. A tooltip or display left out is written as an empty text, not as an absent one;
// tests of absent texts build their records with NoText.
Record LinkRecord(WStrView id, WStrView location, WStrView tooltip = {}, WStrView display = {}) {
  return Record{BrtHLink}.Rfx(1, 2, 3, 4).Text(id).Text(location).Text(tooltip).Text(display);
}

TEST(Hyperlinks, LeaveTheBookThroughARelationship) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://example.com/a%20b", "https://example.com/a%20b"},
      {"mailto:a@example.com?body=a%20b%0ac%0A", "mailto:a@example.com?body=a%20b%0ac%0A"},
      {"MAILTO:a%20b", "MAILTO:a%20b"},
      {std::string(1326, 'a'), std::string(1326, 'a')},
  };
  const auto record = LinkRecord(u"rId1", u"top", u"Tip", u"Text");
  const auto type = ToUtf8(kHyperlinkRelationshipType);
  for (const auto& [stored, target] : cases) {
    auto package = PackageWithSheetRecords({record});
    package.Relate(kSheetPart, {.type = type, .target = stored, .external = true});
    const auto saved = Resave(package);
    // The comparison takes in the id, so the saved sheet must name its relationship rId1 again.
    // The target is then looked up by that id.
    EXPECT_EQ(FirstOf(saved.RecordsOf(kSheetPart), BrtHLink), record);
    const auto link = saved.LinkOf(kSheetPart, u"rId1");
    EXPECT_EQ(link.target, target);
    EXPECT_TRUE(link.external && link.type == type);
  }
}

TEST(Hyperlinks, TakeTheirAlternativeAddressInsideAnotherDocument) {
  const auto book = Open(MakePackage());
  Hyperlink link{.address = u"near.txt"};
  link.SetExtras({.alternativeAddress = u"file:///C:/Data/near.txt"});
  book->Sheet(0).Get<IHyperlinks>().AddCellLink({{}, std::move(link)});
  EXPECT_EQ(Save(*book).LinkOf(kSheetPart, u"rId1").target, "near.txt");

  // The same book is saved again into a compound storage, as an embedded document. Here the
  // alternative address becomes the target, where the save as a plain package took the near one.
  const auto storage = StgCreateDocfile();
  host::BookFile(SharedApplication(), *book).Save(FilterMedium::OfStorage(*storage), {});
  const auto embedded = Package::FromZip(ReadAll(*storage->OpenStream(u"package")));
  EXPECT_EQ(embedded.LinkOf(kSheetPart, u"rId1").target, "file:///C:/Data/near.txt");
}

TEST(Hyperlinks, IntoTheBookHaveOnlyTheirTexts) {
  // The texts are whole, however long.
  const auto longTexts =
      LinkRecord({}, u"Sheet1!A1" + WStr(1326, u' '), WStr(1326, u't'), WStr(1326, u'd'));
  // The second link ends at column kColumnCount, one past the last, and is dropped whole. The
  // third names rId7, which the package does not relate to anything: its id is emptied, but it
  // stays because its location still leads somewhere.
  const auto saved = ResaveSheet(
      {longTexts, Record{BrtHLink}.Rfx(0, 0, 0, kColumnCount).Text({}).Text(u"OffTheGrid"),
       LinkRecord(u"rId7", u"Total")});
  EXPECT_EQ(AllOf(saved, BrtHLink), (Records{longTexts, LinkRecord({}, u"Total")}));
}

TEST(Hyperlinks, KeepWhichOfTheirTextsWereAbsentRatherThanEmptyWhileTheyStayEmpty) {
  const auto link = [](u32 row) { return Record{BrtHLink}.Rfx(row, row, 0, 0); };
  const Records links = {
      link(0).NoText().Text(u"Sheet1!B2").Text({}).Text({}),
      link(1).Text({}).NoText().Text(u"Tip").NoText(),
      link(2).Text({}).Text(u"Sheet1!B2").NoText().Text(u"Shown"),
      link(3).NoText().NoText().NoText().NoText(),
  };
  const auto book = Open(PackageWithSheetRecords(links));
  auto& hyperlinks = book->Sheet(0).Get<IHyperlinks>();
  // The last link is the one whose four texts are all absent. Its copy gets a location and is
  // added as a fifth link; the other three texts must stay absent in the saved record, and the
  // link it was copied from must not change.
  auto filled = hyperlinks.CellLinks().back();
  filled.link.location = u"Sheet1!C3";
  hyperlinks.AddCellLink(filled);

  auto expected = links;
  expected.push_back(link(3).NoText().Text(u"Sheet1!C3").NoText().NoText());
  EXPECT_EQ(AllOf(Save(*book).RecordsOf(kSheetPart), BrtHLink), expected);
}

// A zero is one more character of a text that the user gave the link.
TEST(Hyperlinks, KeepTheCharactersAfterAZeroInTheirTexts) {
  using namespace std::string_view_literals;
  // The display's length, 0x17, is 23 characters and counts the zero after the first five. In the
  // second link the sv literals carry the length along; a plain pointer would end the text at the
  // zero.
  const Records links = {
      {BrtHLink,
       Hex("02000000 02000000 00000000 00000000 00000000"
           "09000000 530068006500650074003200210041003100 00000000"
           "17000000 4800790070006500720000006900 6e006b0020006d00610064006500200069006e00"
           "200065007800630065006c00")},
      LinkRecord({}, u"Sheet1!A1", u"a\0b"sv, u"\0"sv),
  };
  EXPECT_EQ(AllOf(ResaveSheet(links), BrtHLink), links);
}

}  // namespace
}  // namespace test
