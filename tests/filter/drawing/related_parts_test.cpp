/*
 * Checks that what a drawing, a sheet or the workbook points to comes through opening and saving:
 * pictures, ink, controls, web extensions, diagrams and parts of unknown kinds. A typical test
 * hangs a part on its source under a short id, saves, and finds the part again through the id in
 * the saved markup, because a save may change both ids and part names. The Pictures tests ask
 * which content counts as a picture and what name and type it gets. The RetainedParts tests follow
 * chains of parts that are carried along.
 */
#include "filter/drawing/media_types.h"
#include "sdk/xml_namespaces.h"
#include "tests/support/drawing_fixture.h"

namespace test {
namespace {

const std::string kMicrosoft = "http://schemas.microsoft.com/office/";

// The part's name and content are the same on each call, so several calls make one image with
// several relationships. The extension bin says nothing of the format; the content type and the
// bytes do.
void AddImage(Package& package, const std::string& source, const std::string& id) {
  AddPart(package, source, id, "image", "xl/media/photo.bin", "image/png", kPng);
}

TEST(Pictures, OneImageThatManyPartsShowIsSavedOnce) {
  WorkbookFixture workbook{.sheets = {{u"Sheet1"}, {u"Sheet2"}}};
  // The sheet's background picture is named by a relationship id in a record, so this use of the
  // image is not in markup at all.
  workbook.sheets[1].after = {Record{BrtBkHim}.Text(u"back")};
  auto package = WithDrawing(Anchored(Pic(R"(<a:blip r:embed="a"/>)")) +
                                 Anchored(Sp("Filled", {}, {}, R"(<a:blip r:embed="b"/>)")),
                             workbook);
  AddImage(package, kDrawingPart, "a");
  AddImage(package, kDrawingPart, "b");
  AddImage(package, SheetPartName(2), "back");

  const auto saved = Resave(package);
  const std::string image = "xl/media/image1.png";
  EXPECT_EQ(saved.TextOf(image), kPng);
  EXPECT_EQ(LinkBy(saved, kDrawingPart, "r:embed").target, image);
  // The ids a and b were two relationships to one part and must still lead to one part, now with
  // the extension png in place of bin.
  EXPECT_EQ(LinkBy(saved, kDrawingPart, "r:embed", "Filled").target, image);
  EXPECT_EQ(FirstOf(saved.RecordsOf(SheetPartName(2)), BrtBkHim), Record{BrtBkHim}.Text(u"rId1"));
  // The id in the record and the one among the sheet's relationships are both new and have to
  // agree.
  EXPECT_EQ(saved.LinkOf(SheetPartName(2), u"rId1").target, image);
}

TEST(Pictures, ALinkStaysALinkAndNoLocalFileIsRead) {
  auto package = WithDrawing(Anchored(Pic(R"(<a:blip r:link="link"/>)")) +
                             Anchored(Pic(R"(<a:blip r:embed="missing"/>)")));
  package.Relate(kDrawingPart, {"link", kOfficeRelationships + "/image", "/etc/passwd", true});
  package.Relate(kDrawingPart, {"missing", kOfficeRelationships + "/image", "etc/passwd"});

  const auto book = Open(package);
  // The target looks like a local path, but the relationship is external, so the picture stays a
  // link without content.
  EXPECT_FALSE(ShapesOf(*book)[0]->media->HasContent());
  const auto saved = Save(*book);
  // The relationship named missing has no part behind it. It goes together with its r:embed
  // attribute, and the link alone is left.
  ASSERT_EQ(saved.links.at(kDrawingPart).size(), 1u);
  EXPECT_EQ(LinkBy(saved, kDrawingPart, "r:link").target, "/etc/passwd");
  EXPECT_THAT(saved.TextOf(kDrawingPart), Not(HasSubstr("r:embed")));
}

// Markup or records of another kind that a damaged relationship names as a picture would be
// saved for what they are not. A picture in markup, or of a type that some pictures are given,
// stays one.
TEST(Pictures, PartsOfAnotherKindAreNoPicture) {
  // The text and the part name are the same in all cases, so the content type alone decides
  // whether the part is kept.
  const std::string markup = R"(<d xmlns:r=")" + kOfficeRelationships + R"("><p r:embed="x"/></d>)";
  const struct {
    const char* contentType;
    bool kept;
  } cases[] = {
      {"application/vnd.openxmlformats-officedocument.drawing+xml", false},
      {"application/xml", false},
      {"application/vnd.ms-office.activeX", false},
      {"application/vnd.ms-excel.worksheet", false},
      {"image/svg+xml", true},
      {"application/vnd.ms-office.vbaProject", true},
  };
  for (const auto& one : cases) {
    auto package = WithDrawing(Anchored(Pic(R"(<a:blip r:embed="a"/>)")));
    AddPart(package, kDrawingPart, "a", "image", "xl/drawings/other.xml", one.contentType, markup);
    const auto saved = Resave(package);
    // The name of a kept picture is not known beforehand, so the parts are searched for the same
    // bytes.
    const auto kept = std::ranges::any_of(saved.parts, [&](const auto& entry) {
      return std::string(AsChars(entry.second)) == markup;
    });
    EXPECT_EQ(kept, one.kept) << one.contentType;
    // When the picture is refused its relationship must go as well, and the drawing has no other.
    EXPECT_EQ(saved.links.contains(kDrawingPart), one.kept) << one.contentType;
  }
}

TEST(Pictures, AnUnknownFormatKeepsItsType) {
  auto package = WithDrawing(Anchored(Pic(R"(<a:blip r:embed="a"/>)")));
  // The extension is saved in lower case and the number starts at 1 again, while the content type
  // is carried over from the package.
  AddPart(package, kDrawingPart, "a", "image", "xl/media/image9.PCT", "image/pict", "unknown");

  const auto saved = Resave(package);
  EXPECT_EQ(saved.TextOf("xl/media/image1.pct"), "unknown");
  EXPECT_EQ(saved.contentTypes.at("xl/media/image1.pct"), "image/pict");
}

TEST(Pictures, ContentTypesGoByExtension) {
  // The extension begins after the last dot, so the dot in the folder name does not count, and
  // capitals make no difference.
  EXPECT_EQ(xlsb::GetMediaContentType(u"a.b/image1.JPG"), u"image/jpeg");
  // A blank before the extension is skipped and the next one ends it, which leaves PNG.
  EXPECT_EQ(xlsb::GetMediaContentType(u"x. PNG more"), u"image/png");
  // A name without a dot has no extension, even if the whole of it is png, and gets the default
  // type.
  EXPECT_EQ(xlsb::GetMediaContentType(u"png"), u"application/vnd.ms-office.vbaProject");
}

TEST(Pictures, CellImagesSurviveWithTheirData) {
  const std::string part = "xl/cellimages.xml";
  // The ampersand in the data is escaped and must still be escaped after the save.
  const std::string extData = R"(<yqc:extObjData yqc:type="qr" yqc:data="a&amp;b"/>)";
  auto package = MakePackage();
  package.Add(
      kWorkbookPart, PartKind::CellImages, part,
      R"(<yqc:cellImages xmlns:yqc="http://schemas.zendral.example/officeDocument/2017/yqCustomData")" +
          kDrawingPrefixes + "><yqc:other/><yqc:cellImage>" + Pic(R"(<a:blip r:embed="a"/>)") +
          extData + "</yqc:cellImage></yqc:cellImages>");
  AddImage(package, part, "a");

  const auto book = Open(package);
  // The statistic is the size in bytes of the part as it was read, not of what a save makes of it.
  EXPECT_EQ(book->Get<IBookDrawings>().Statistics().cellImagePartSize, package.parts[part].size());
  const auto saved = Save(*book);
  const auto savedPart = saved.Related(kWorkbookPart, PartKind::CellImages).at(0);
  EXPECT_THAT(saved.TextOf(savedPart),
              HasSubstr("</xdr:pic>" + extData + "</yqc:cellImage></yqc:cellImages>"));
  EXPECT_EQ(saved.TextOf(LinkBy(saved, savedPart, "r:embed").target), kPng);
  // A book without cell images must not get an empty part for them.
  EXPECT_TRUE(Resave(MakePackage()).Related(kWorkbookPart, PartKind::CellImages).empty());
}

TEST(RetainedParts, InkKeepsItsPartAndItsFallbackPicture) {
  auto package = WithDrawing(Anchored(Alternatives(
      R"(xmlns:xdr14="urn:ink" Requires="xdr14")",
      R"(<xdr:contentPart r:id="ink"><xdr14:nvContentPartPr><xdr14:cNvPr id="3" name="Ink 2"/>)"
      "</xdr14:nvContentPartPr></xdr:contentPart>",
      Pic(R"(<a:blip r:embed="picture"/>)"))));
  AddPart(package, kDrawingPart, "ink", "customXml", "xl/ink/ink5.xml", "application/inkml+xml",
          "<ink/>");
  AddImage(package, kDrawingPart, "picture");

  // Saving twice shows that what the first save writes is read back with both the ink and its
  // fallback.
  const auto saved = Resave(Resave(package));
  const auto ink = LinkBy(saved, kDrawingPart, "r:id", "<xdr:contentPart");
  EXPECT_EQ(ink.type, kOfficeRelationships + "/customXml");
  EXPECT_EQ(saved.TextOf(ink.target), "<ink/>");
  EXPECT_EQ(saved.contentTypes.at(ink.target), "application/inkml+xml");
  // The search is tied to the fallback, so the id found is that of the picture there and not one
  // from the choice.
  EXPECT_EQ(saved.TextOf(LinkBy(saved, kDrawingPart, "r:embed", "<mc:Fallback>").target), kPng);
}

TEST(RetainedParts, AControlOfTheSuiteKeepsItsPart) {
  const std::string type = SUITE_URI("/officeDocument/2020/xovControlExtension");
  const std::string contentType = "application/vnd.vyx-officedocument.xovControl+xml";
  auto package = WithDrawing(Anchored(Pic("<a:blip/>", R"(<control r:id="x"/>)")));
  AddPart(package, kDrawingPart, "x", type, "xl/other/control.xml", contentType, "<button/>");

  // The part may get another name and id, but its relationship type, its content type and its text
  // must be as they were read.
  const auto saved = Resave(package);
  const auto control = LinkBy(saved, kDrawingPart, "r:id");
  EXPECT_EQ(control.type, type);
  EXPECT_EQ(saved.TextOf(control.target), "<button/>");
  EXPECT_EQ(saved.contentTypes.at(control.target), contentType);
}

TEST(RetainedParts, AWebExtensionKeepsItsSnapshot) {
  const std::string part = "xl/webextensions/webextension1.xml";
  auto package = WithDrawing(Anchored(Frame(kMicrosoft + "webextensions/webextension/2010/11",
                                            R"(<webextensionref r:id="addin"/>)")));
  // The snapshot is related to the extension's part and not to the drawing, so a save has to
  // follow relationships one level further.
  AddPart(package, kDrawingPart, "addin", kMicrosoft + "2011/relationships/webextension", part,
          "application/vnd.ms-office.webextension+xml",
          "<webextension" + kDrawingPrefixes + R"(><snapshot r:embed="shot"/></webextension>)");
  AddImage(package, part, "shot");

  const auto saved = Resave(package);
  // The element came in without a prefix and is looked for under we, which it has in the saved
  // markup.
  EXPECT_EQ(LinkBy(saved, kDrawingPart, "r:id", "<we:webextensionref").target, part);
  EXPECT_EQ(saved.TextOf(LinkBy(saved, part, "r:embed").target), kPng);
}

TEST(RetainedParts, SmartArtKeepsAllFiveParts) {
  auto package =
      WithDrawing(Anchored(Frame("http://schemas.openxmlformats.org/drawingml/2006/diagram",
                                 R"(<relIds r:dm="d" r:lo="l" r:qs="q" r:cs="c"/>)")));
  // The id also makes the part's name. Each part comes in as text/xml, so a more exact content
  // type has to come from its relationship.
  const auto add = [&](const std::string& id, const std::string& type, const std::string& xml) {
    AddPart(package, kDrawingPart, id, type, "xl/diagrams/" + id + ".xml", "text/xml", xml);
  };
  // The fifth part is not among the four ids of relIds. The data part names it in relId, yet the
  // relationship belongs to the drawing, so this id inside another part has to change along with
  // the drawing's ids, from x to rId5.
  add("d", "diagramData", R"(<data><extLst><ext><dataModelExt relId="x"/></ext></extLst></data>)");
  add("l", "diagramLayout", "<layout/>");
  // Bytes that say they are of another encoding are written anew, from their tree.
  add("q", "diagramQuickStyle", "<?xml version='1.0' encoding='UTF-16'?><style/>");
  add("c", "diagramColors", "<colors/>");
  add("x", kMicrosoft + "2007/relationships/diagramDrawing", "<drawing/>");

  const auto saved = Resave(package);
  EXPECT_EQ(saved.TextOf(LinkBy(saved, kDrawingPart, "r:lo").target), "<layout/>");
  EXPECT_EQ(saved.TextOf(LinkBy(saved, kDrawingPart, "r:cs").target), "<colors/>");
  EXPECT_EQ(saved.TextOf(LinkBy(saved, kDrawingPart, "r:qs").target),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<style/>");
  EXPECT_EQ(saved.contentTypes.at(LinkBy(saved, kDrawingPart, "r:qs").target),
            "application/vnd.openxmlformats-officedocument.drawingml.diagramStyle+xml");
  EXPECT_THAT(saved.TextOf(LinkBy(saved, kDrawingPart, "r:dm").target),
              HasSubstr(R"(relId="rId5")"));
  EXPECT_EQ(saved.TextOf(saved.LinkOf(kDrawingPart, u"rId5").target), "<drawing/>");
}

TEST(RetainedParts, ACycleEndsAndBinaryContentKeepsItsIds) {
  auto package = WithDrawing(Anchored(Frame("urn:new", R"(<content r:id="first"/>)")));
  // The content names id9 in bytes that are not markup and so cannot be given a new id. The
  // relationship has to keep the old one.
  AddPart(package, kDrawingPart, "first", "first", "xl/new/first.dat", "application/x-first",
          "uses id9");
  AddPart(package, "xl/new/first.dat", "id9", "second", "xl/new/second.xml", "text/xml",
          "<second/>");
  package.Relate("xl/new/second.xml", {"loop", "urn:loop", "xl/new/first.dat"});

  // The second part relates back to the first, so following relationships without noting the parts
  // already taken would not end.
  const auto saved = Resave(package);
  const auto first = LinkBy(saved, kDrawingPart, "r:id").target;
  EXPECT_EQ(saved.TextOf(first), "uses id9");
  EXPECT_THAT(saved.TextOf(saved.LinkOf(first, u"id9").target), HasSubstr("<second/>"));
}

}  // namespace
}  // namespace test
