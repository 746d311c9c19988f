/*
 * Builds small packages, opens them as a book, saves the book and reads the theme part back from
 * the result. The tests follow a theme with a linked and an embedded image through two saves, feed
 * in damaged themes that must make opening fail, and save a book that came without a theme.
 */
#include <regex>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "sdk/results.h"
#include "sdk/styles.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

const std::string kThemePart = "xl/theme/theme1.xml";

TEST(Theme, KeepsItsContentAndImagesAndColorsTheCells) {
  auto package = MakePackage();
  package.Add(kWorkbookPart, PartKind::Theme, kThemePart, R"(
    <d:theme xmlns:d="http://schemas.openxmlformats.org/drawingml/2006/main" name="Mine"
             xmlns:q="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
      <d:themeElements>
        <d:clrScheme>
          <d:dk1><d:sysClr val="windowText" lastClr="102030"/></d:dk1>
          <d:lt1><d:srgbClr val="F0E0D0"/></d:lt1>
        </d:clrScheme>
        <d:blip q:link="rId1" q:embed="rId2"/>
      </d:themeElements>
    </d:theme>)");
  // The markup names rId1 for the link and rId2 for the embedded picture, and the two are attached
  // here in that same order.
  const auto imageType = PartTypeOf(PartKind::Image).relationshipType;
  package.Relate(kThemePart, {"", ToUtf8(imageType), "http://example.com/a.png", true});
  package.Add(kThemePart, {imageType, u"image/jpeg", u"xl/media/paper.jpeg"}, Hex("ffd8ff"));

  const auto book = Open(package);
  const auto& styles = book->Get<IStyles>();
  // The index does not follow the order of the scheme: 0 gives lt1 (F0E0D0) although dk1 stands
  // first, and 1 gives dk1, taken from lastClr (102030) since a sysClr has no val in hex. Both
  // come back with FF in the top byte.
  EXPECT_EQ(styles.ColorToRgb(XlsbColor::Theme(0), ColorRole::Text), 0xFFF0E0D0);
  EXPECT_EQ(styles.ColorToRgb(XlsbColor::Theme(1), ColorRole::Text), 0xFF102030);

  // The ids are issued anew for each save, and the book keeps its own.
  for (int save = 0; save < 2; ++save) {
    const auto saved = Save(*book);
    const auto xml = saved.TextOf(kThemePart);
    EXPECT_NE(xml.find(R"(name="Mine")"), std::string::npos);
    std::smatch ids;
    // Matches any ids but needs the prefix q and the order of the two attributes to survive. It
    // asserts, because the captures used below would be empty without a match; they point into
    // xml, which must therefore outlive them.
    ASSERT_TRUE(std::regex_search(xml, ids, std::regex(R"~(q:link="(\w+)" q:embed="(\w+)")~")));
    EXPECT_EQ(saved.LinkOf(kThemePart, FromUtf8(ids.str(1))).target, "http://example.com/a.png");
    const auto image = saved.LinkOf(kThemePart, FromUtf8(ids.str(2))).target;
    // The target of the relationship is the key of the part, so at() throws and fails the test if
    // the id leads nowhere.
    EXPECT_EQ(saved.parts.at(image), Hex("ffd8ff"));
    EXPECT_EQ(saved.contentTypes.at(image), "image/jpeg");
  }
}

// The book cannot do without its theme, so one that is not a single sound element, or that brings
// a document type, refuses the file rather than being saved in part.
TEST(Theme, ADamagedOneRefusesTheBook) {
  constexpr std::string_view kRoot =
      R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="T">)"
      R"(<a:themeElements/></a:theme>)";
  // The first entry is well formed piece by piece but has two root elements, the second stops
  // halfway, and the last has the right local name in the wrong namespace.
  const std::string damaged[] = {
      R"(<a:clrMap xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"/>)" +
          std::string(kRoot),
      std::string(kRoot.substr(0, kRoot.size() / 2)),
      R"(<!DOCTYPE a:theme [<!ENTITY x SYSTEM "file:///etc/passwd">]>)" + std::string(kRoot),
      // Markup of another part, which a damaged relationship names as the theme.
      R"(<a:clrMap xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"/>)",
      R"(<theme xmlns="urn:another"><themeElements/></theme>)",
  };
  for (const auto& xml : damaged) {
    auto package = MakePackage();
    package.Add(kWorkbookPart, PartKind::Theme, kThemePart, xml);
    EXPECT_EQ(ResultOf([&] { Open(package); }), kDamagedPart) << xml;
  }
  // The control case: the same root opens when nothing is done to it, so the refusals above come
  // from the damage.
  auto sound = MakePackage();
  sound.Add(kWorkbookPart, PartKind::Theme, kThemePart, kRoot);
  EXPECT_NE(Resave(sound).TextOf(kThemePart).find(R"(name="T")"), std::string::npos);
}

TEST(Theme, BookWithoutOneIsSavedWithTheDefault) {
  const auto xml = Resave(MakePackage()).TextOf(kThemePart);
  EXPECT_NE(xml.find("<a:fontScheme"), std::string::npos);
  // Nothing may follow the closing tag, not even a line break.
  EXPECT_TRUE(xml.ends_with("</a:theme>"));
}

}  // namespace
}  // namespace test
