/*
 * Checks how header and footer text is split into its left, centre and right sections, and how the
 * pictures in those sections survive a save. The first test calls the splitter directly; the
 * second runs a whole package, where the id of a VML shape says which place its picture belongs
 * to.
 */
#include "filter/vml/header_footer_text.h"
#include "platform/text.h"
#include "sdk/header_footer_pictures.h"
#include "tests/filter/vml/vml_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;

// Text before a section code belongs to the centre, and a section named twice is joined: "one" and
// "two" give "onetwo". In "P&&L" the doubled ampersand is a pair, so the L starts no section, and
// neither does a lowercase l. A space is put between the two style words inside a font code, but
// not in ordinary text.
TEST(HeaderFooterText, IsSplitAtItsSectionCodes) {
  const std::pair<WStrView, HeaderFooterSectionTexts> cases[] = {
      {u"&Lleft&Ccentre&Rright", {u"left", u"centre", u"right"}},
      {u"plain&P&l&Rxyz&", {u"", u"plain&P&l", u"xyz&"}},
      {u"P&&L&&&Rx", {u"", u"P&&L&&", u"x"}},
      {u"&Lone&C-&Ltwo&R", {u"onetwo", u"-", u""}},
      {u"&L&\"Arial,加粗倾斜\"a&R加粗倾斜\"", {u"&\"Arial,加粗 倾斜\"a", u"", u"加粗倾斜\""}},
  };
  for (const auto& [text, sections] : cases) {
    EXPECT_EQ(xlsb::SplitHeaderFooterSections(text), sections) << ToUtf8(text);
  }
}

TEST(HeaderFooterPictures, KeepTheirPlaceSizeAndImage) {
  std::string shapes;
  for (const auto* id : {"LHEVEN", "CF", "RFFIRST", "LHODD"}) {
    // LHODD names no place that is known. The shape is kept, but has no picture slot and is saved
    // under a plain id, 1028, as the fourth counted from 1025.
    shapes += "<v:shape id='" + std::string(id) +
              "' type='#_x0000_t75' style='width:72pt;height:36.5pt'>"
              "<v:imagedata o:relid='rId1' o:title='logo' cropleft='.25'/></v:shape>";
  }
  auto texts = Record{BrtBeginHeaderFooter}.U16(3).NoText().Text(u"&C&G").Text(u"&LP&&L &G");
  texts.NoText().NoText().Text(u"&R&G");
  auto package = PackageWithSheetRecords(
      {texts, {BrtEndHeaderFooter}, Record{BrtLegacyDrawingHF}.Text(u"rId1")});
  package.Add(kSheetPart, PartKind::VmlDrawing, kVmlPart, Vml(shapes));
  package.Add(kVmlPart, PartKind::Image, "xl/media/image1.png", kPng);

  const auto book = Open(package);
  using enum HeaderFooterPlace::Pages;
  using enum HeaderFooterPlace::Section;
  auto& pictures = book->Sheet(0).Get<IHeaderFooterPictures>();
  EXPECT_EQ(pictures.Picture({Even, LeftHeader}), pictures.Layer().Shapes()[0].get());
  EXPECT_EQ(pictures.Picture({Ordinary, LeftHeader}), nullptr);

  const auto saved = Save(*book);
  const SavedVml vml(saved, BrtLegacyDrawingHF);
  EXPECT_THAT(vml.All("//v:shape/@id"), ElementsAre("LHEVEN", "CF", "RFFIRST", "_x0000_s1028"));
  EXPECT_THAT(vml("//v:shape/@style"), HasSubstr("width:72pt;height:36.5pt"));
  // The type, the crop of ".25" and a count of 0 run together, so the last digit says that no
  // client data was added.
  EXPECT_EQ(vml("concat(//v:shapetype/@id, //v:imagedata/@cropleft, count(//x:ClientData))"),
            "_x0000_t75.250");
  EXPECT_EQ(saved.TextOf(saved.LinkOf(vml.name, FromUtf8(vml("//v:imagedata/@o:relid"))).target),
            kPng);
  EXPECT_EQ(FirstOf(saved.RecordsOf(kSheetPart), BrtBeginHeaderFooter), texts);
  EXPECT_TRUE(AllOf(saved.RecordsOf(kSheetPart), BrtLegacyDrawing).empty());
}

}  // namespace
}  // namespace test
