/*
 * Attaches ribbon parts of the older and the newer kind to a package, saves it again and checks
 * which ribbons and images come through. Images are looked up through the relationships of their
 * ribbon, so their names may change but their content and type may not.
 */
#include "tests/filter/xmlparts/xml_parts_fixture.h"
#include "tests/support/drawing_fixture.h"

namespace test {
namespace {

TEST(CustomUi, EachRibbonKeepsItsImagesInsideItsFolder) {
  const std::string older = "customUI/customUI.xml";
  const std::string newer = "customUI/customUI14.xml";
  auto package = MakePackage();
  package.Add("", PartKind::CustomUi, older, "<old/>");
  package.Add("", PartKind::CustomUi14, newer, "<new/>");
  // Both ribbons use the id "go" and a file called go.png, with different bytes, so a mix-up would
  // show. The newer ribbon's two images start outside customUI/, one of them under a name that
  // begins like the theme part's.
  AddPart(package, older, "go", "image", "customUI/images/go.png", "image/png", "old picture");
  AddPart(package, newer, "go", "image", "images/go.png", "image/png", "new picture");
  AddPart(package, newer, "icon", "image", "xl/theme/theme1.xml.ico", "image/x-icon", "icon");

  const auto saved = Resave(package);
  EXPECT_EQ(saved.TextOf(saved.Related("", PartKind::CustomUi).at(0)), "<old/>");
  EXPECT_EQ(saved.TextOf(saved.Related("", PartKind::CustomUi14).at(0)), "<new/>");
  // Looks the link up under the ribbon's original name, so that name has to survive the save. A
  // missing image makes at() throw.
  const auto imageOf = [&](const std::string& ribbon, WStrView id) {
    const auto name = saved.LinkOf(ribbon, id).target;
    EXPECT_TRUE(name.starts_with("customUI/")) << name;
    return saved.contentTypes.at(name) + ' ' + saved.TextOf(name);
  };
  EXPECT_EQ(imageOf(older, u"go"), "image/png old picture");
  EXPECT_EQ(imageOf(newer, u"go"), "image/png new picture");
  EXPECT_EQ(imageOf(newer, u"icon"), "image/x-icon icon");
}

// The ribbon is saved as it was read, so one that does not parse, or that brings a document type,
// is left out; the other still comes along.
TEST(CustomUi, ARibbonThatDoesNotParseIsLeftOut) {
  // One input is cut off, one has two root elements and one carries a document type. Each is
  // paired with a sound newer ribbon, which shows that only the damaged one is dropped and that
  // the book still opens.
  for (const std::string damaged : {
           "<cut",
           "<a/><b/>",
           "<!DOCTYPE a [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><a>&x;</a>",
       }) {
    auto package = MakePackage();
    package.Add("", PartKind::CustomUi, "customUI/customUI.xml", damaged);
    package.Add("", PartKind::CustomUi14, "customUI/customUI14.xml", "<new/>");
    const auto saved = Resave(package);
    EXPECT_THAT(saved.Related("", PartKind::CustomUi), testing::IsEmpty()) << damaged;
    EXPECT_EQ(saved.TextOf(saved.Related("", PartKind::CustomUi14).at(0)), "<new/>");
  }
}

}  // namespace
}  // namespace test
