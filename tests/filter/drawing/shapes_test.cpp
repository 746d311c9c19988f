/*
 * Covers how the shapes of a drawing are read into the model, how changes in the model are written
 * over the kept markup, and which shapes are saved at all. A typical test opens a package from
 * WithDrawing, changes a shape found through ShapesOf and looks for the new text in the next save,
 * often after checking that an untouched save gives back what was read. Slicers, tables and links
 * are set on the open book, because what the book holds at the time of the save decides whether
 * and how a dependent shape is written. The last test asks the export rule directly, without a
 * file.
 */
#include "filter/drawing/legacy_shapes.h"
#include "platform/prog_id.h"
#include "sdk/hyperlinks.h"
#include "sdk/pivot_caches.h"
#include "sdk/slicers.h"
#include "sdk/tables.h"
#include "tests/support/drawing_fixture.h"

namespace test {
namespace {

using drawing::ShapeKind;

// The declaration has no blank before or after it, so callers that set it among other attributes
// add their own.
const std::string kA14 = R"(xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main")";
const std::string kTwinUri = "http://schemas.microsoft.com/office/drawing/2010/compatibility";

// The frame stands for a control whose form is in VML, and spid names that form. No VML part comes
// with it here, so a save drops the frame unless a test gives the shape a formControl first.
std::string Twin() {
  return Frame(kTwinUri,
               "<com14:compatSp xmlns:com14=\"" + kTwinUri + R"(" spid="_x0000_s1025"/>)");
}

TEST(Shapes, MarkupIsKeptAndTheModelIsWrittenOverIt) {
  // Two runs of different format, a blank at the end of a run, letters outside ASCII, an escaped
  // ampersand and an empty last paragraph must all come back unchanged while the shape is not
  // touched.
  const std::string body =
      R"(<xdr:txBody><a:bodyPr wrap="none"/><a:p><a:pPr algn="r"/><a:r><a:rPr lang="de" sz="900"/>)"
      R"(<a:t>Größe </a:t></a:r><a:r><a:rPr b="1"/><a:t>&amp; 大小</a:t></a:r></a:p><a:p/></xdr:txBody>)";
  const auto original = Sp("Star", R"( macro="[0]!Run")", {}, body);
  const auto book = Open(WithDrawing(Anchored(Group(original))));
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart), HasSubstr(Group(original)));

  auto& star = *ShapesOf(*book)[0]->Children()[0];
  // The runs of a paragraph are joined with nothing between them and paragraphs with a line break,
  // so the empty last paragraph leaves one at the end.
  EXPECT_EQ(star.textFrame->text, u"Größe & 大小\n");
  star.name = u"A<B";
  star.hidden = true;
  star.macro = drawing::LinkedFormula{u"[0]!Other"};
  // The rectangle is x, y, width and height. The rotation is written as the number stands here,
  // and the flip that is not set gets no attribute.
  star.transform = {.rect = {1, 2, 3, 4}, .rotation = 60000, .flipVertical = true};
  // A new text replaces the runs that were read. Each of its lines becomes a paragraph with one
  // run, in the format of the first paragraph and its first run, so the bold of the second run is
  // gone.
  star.textFrame->text = u"One\nTwo";
  star.textFrame->anchoring = drawing::TextAnchoringType::Distributed;

  const auto xml = Save(*book).TextOf(kDrawingPart);
  EXPECT_THAT(
      xml,
      HasSubstr(
          R"(<xdr:sp macro="[0]!Other"><xdr:nvSpPr><xdr:cNvPr id="7" name="A&lt;B" hidden="1"/>)"));
  EXPECT_THAT(
      xml,
      HasSubstr(
          R"(<xdr:spPr><a:xfrm rot="60000" flipV="1"><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm><a:prstGeom)"));
  const std::string run = R"(<a:p><a:pPr algn="r"/><a:r><a:rPr lang="de" sz="900"/><a:t>)";
  EXPECT_THAT(xml, HasSubstr(R"(<a:bodyPr wrap="none" anchor="ctr"/>)" + run +
                             "One</a:t></a:r></a:p>" + run + "Two</a:t></a:r></a:p></xdr:txBody>"));
}

TEST(Shapes, EmptyFormulasAreKeptAsSpelledUntilTheModelGivesOne) {
  const auto book = Open(WithDrawing(Anchored(Sp("Box", R"( macro="" textlink="")"))));
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart), HasSubstr(R"(<xdr:sp macro="" textlink="">)"));

  // Setting one formula must not disturb the other, which stays as an empty attribute.
  ShapesOf(*book)[0]->macro = drawing::LinkedFormula{u"[0]!Run"};
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart),
              HasSubstr(R"(<xdr:sp macro="[0]!Run" textlink="">)"));
}

TEST(Shapes, AnAnchorThatSaysItMovesAndSizesWithItsCellsStillSaysSo) {
  auto anchored = Anchored(Sp("Box"));
  const std::string plain = "<xdr:twoCellAnchor>";
  // The helper writes no editAs, so the start tag is replaced by one that has it. If the helper's
  // spelling changed, replace would throw at npos, and this check reports it first.
  ASSERT_NE(anchored.find(plain), std::string::npos);
  anchored.replace(anchored.find(plain), plain.size(), R"(<xdr:twoCellAnchor editAs="twoCell">)");
  // A missing editAs means twoCell too, so a save could leave the word out. It stays because the
  // file had it and the placement has not changed.
  const auto book = Open(WithDrawing(anchored));
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart),
              HasSubstr(R"(<xdr:twoCellAnchor editAs="twoCell">)"));

  ShapesOf(*book)[0]->anchor.placement = drawing::Placement::Absolute;
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart),
              HasSubstr(R"(<xdr:twoCellAnchor editAs="absolute">)"));
}

// The words of a real drawing for its flags, and the other words that mean the same: they stay
// while their values do, even the value that goes without saying.
TEST(Shapes, FlagsKeepTheWordsThatTheFileSpeltThemIn) {
  const std::pair<std::string, std::string> spellings[] = {{"false", "true"}, {"0", "1"}};
  for (const auto& spelling : spellings) {
    // Named, not bound, so that the lambda below may take them.
    const std::string& no = spelling.first;
    // This is the word for true in the same pair: true goes with false, and 1 with 0.
    const std::string& yes = spelling.second;
    SCOPED_TRACE(no);
    const auto clientData = [&](const std::string& locks) {
      return R"(<xdr:clientData fPrintsWithSheet=")" + yes + R"(" fLocksWithSheet=")" + locks +
             R"("/>)";
    };
    auto anchored = Anchored(Sp("Rectangle 1"));
    // The number 17 is the length of the empty clientData element that is replaced.
    anchored.replace(anchored.find("<xdr:clientData/>"), 17, clientData(no));
    const std::string identity = R"(name="Rectangle 1")";
    // Both words are tried, because a shape that says it is not hidden means the same as one that
    // says nothing, and the attribute must stay all the same.
    for (const auto& hidden : {no, yes}) {
      auto markup = anchored;
      markup.replace(markup.find(identity), identity.size(),
                     identity + " hidden=\"" + hidden + '"');
      const auto book = Open(WithDrawing(markup));
      EXPECT_EQ(ShapesOf(*book)[0]->hidden, hidden == yes);
      EXPECT_THAT(Save(*book).TextOf(kDrawingPart), HasSubstr(markup));
    }

    const auto book = Open(WithDrawing(anchored));
    // The new value takes the file's own way of writing it: true where it said false, and 1 where
    // it said 0.
    ShapesOf(*book)[0]->anchor.locksWithSheet = true;
    EXPECT_THAT(Save(*book).TextOf(kDrawingPart), HasSubstr(clientData(yes)));
  }
}

TEST(Shapes, TheModelHasTheTransformAndTheFontOfTheMarkup) {
  // A size of 900 hundredths of a point is 9 points, which is the 180 twentieths expected below.
  // The color element has no value of its own, so the color comes from the a14 index 10, and the
  // negative rotation is kept as -5.
  const auto book = Open(WithDrawing(Anchored(
      R"(<xdr:sp><xdr:spPr><a:xfrm rot="-5" flipH="1"><a:off x="1" y="2"/><a:ext cx="3" cy="4"/>)"
      R"(</a:xfrm></xdr:spPr><xdr:txBody><a:p><a:r><a:rPr sz="900"><a:solidFill><a:srgbClr )" +
      kA14 +
      R"( a14:legacySpreadsheetColorIndex="10"/></a:solidFill></a:rPr></a:r></a:p></xdr:txBody>)"
      "</xdr:sp>")));
  const auto& shape = *ShapesOf(*book)[0];
  EXPECT_EQ(shape.transform,
            (drawing::Transform2D{.rect = {1, 2, 3, 4}, .rotation = -5, .flipHorizontal = true}));
  EXPECT_EQ(shape.textFrame->font->height, 180);
  EXPECT_EQ(shape.textFrame->font->color, XlsbColor::Indexed(10));
}

TEST(Shapes, OtherPrefixesAreDeclared) {
  // WithDrawing sets up the part and its relationship, and the content is then replaced, since
  // this markup brings a root with other prefixes.
  auto package = WithDrawing("");
  package.parts[kDrawingPart] = BytesOf(
      R"(<wsDr xmlns="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")"
      R"( xmlns:d="http://schemas.openxmlformats.org/drawingml/2006/main"><twoCellAnchor><grpSp>)"
      R"(<grpSpPr/><sp><nvSpPr><cNvPr id="3" name="Odd"/></nvSpPr>)"
      R"(<txBody><d:p><d:r><d:t>Hi</d:t></d:r></d:p></txBody></sp></grpSp></twoCellAnchor></wsDr>)");

  const auto saved = Resave(package);
  // The text body is kept with its prefix d, so the saved drawing has to declare that prefix or it
  // could not be read again, as is done below.
  EXPECT_THAT(saved.TextOf(kDrawingPart), HasSubstr(" xmlns:d="));
  const auto book = Open(saved);
  ASSERT_EQ(ShapesOf(*book).size(), 1u);
  EXPECT_EQ(ShapesOf(*book)[0]->Children()[0]->textFrame->text, u"Hi");
}

TEST(Shapes, GroupsNestedWithoutEndFailTheOpen) {
  // Puts the star inside as many groups as depth says. 200 must come through unchanged and 300
  // must fail, so the limit lies somewhere between.
  const auto nested = [](int depth) {
    auto markup = Sp("Star");
    while (depth-- > 0) markup = Group(markup);
    return markup;
  };
  EXPECT_THAT(Resave(WithDrawing(Anchored(nested(200)))).TextOf(kDrawingPart),
              HasSubstr(nested(200)));
  EXPECT_TRUE(Failed(ResultOf([&] { Open(WithDrawing(Anchored(nested(300)))); })));
}

TEST(Shapes, ThoseMadeInTheHostAreSavedWithFreeIds) {
  const auto book = Open(
      WithDrawing(Anchored(R"(<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="3"/></xdr:nvSpPr></xdr:sp>)")));
  // Shapes made through the layer have no markup that was read, so what is saved for them is made
  // from the model alone.
  auto& layer = book->Sheet(0).Get<ISheetDrawing>().Layer();
  auto& group = layer.CreateShape(ShapeKind::Group);
  layer.CreateShape(ShapeKind::Shape, &group).textFrame = {.text = u"New"};
  auto& media = book->Get<IBookDrawings>().MediaPool().Create();
  media.data = BytesOf(kPng);
  layer.CreateShape(ShapeKind::Picture, &group).media = &media;

  const auto reopened = Open(Save(*book));
  const auto& saved = *ShapesOf(*reopened)[1];
  // The id 3 belongs to the shape that was read, so the first new shape gets 4.
  EXPECT_EQ(saved.Id(), 4u);
  EXPECT_EQ(saved.Children()[0]->textFrame->text, u"New");
  // The bytes were set in data, but after the file is opened again they are read from the package
  // through packed. The first book is still open here, so its media can be compared.
  EXPECT_EQ(ReadAll(*saved.Children()[1]->media->packed->Open()), media.data);
}

TEST(Shapes, ThoseMadeInTheHostWithoutANameAreSavedWithTheNameOfTheirKind) {
  const auto book = Open(
      WithDrawing(Anchored(R"(<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="3"/></xdr:nvSpPr></xdr:sp>)")));
  auto& layer = book->Sheet(0).Get<ISheetDrawing>().Layer();
  auto& group = layer.CreateShape(ShapeKind::Group);
  layer.CreateShape(ShapeKind::Shape, &group).textFrame = {.text = u"New"};

  const auto saved = Save(*book);
  const auto xml = saved.TextOf(kDrawingPart);
  // The name is made of the kind and the id. The group is numbered before its child, so they get 4
  // and 5.
  EXPECT_THAT(xml, HasSubstr(R"(id="4" name="Group 4")"));
  EXPECT_THAT(xml, HasSubstr(R"(id="5" name="Shape 5")"));
  // The names are now part of the file, so opening and saving it again must give the same text and
  // no new names.
  EXPECT_EQ(Save(*Open(saved)).TextOf(kDrawingPart), xml);
}

// Shapes from the helper share one id, so a link has to be found by the shape itself and not by
// its id.
TEST(Shapes, HyperlinksBelongToShapesWhoseIdsRepeat) {
  auto package = WithDrawing(
      Anchored(Sp(
          "Web", {},
          R"(<a:hlinkClick r:id="web" tgtFrame="_top" tooltip="Go"/><a:hlinkHover r:id="here"/>)")) +
      Anchored(Sp("Here", {}, R"(<a:hlinkClick r:id="here"/>)")) +
      Anchored(Sp("Nowhere", {}, R"(<a:hlinkClick r:id="gone"/>)")));
  const auto type = kOfficeRelationships + "/hyperlink";
  package.Relate(kDrawingPart, {"web", type, "https://example.com/a#b", true});
  package.Relate(kDrawingPart, {"here", type, "#Sheet1!A1"});

  const auto book = Open(package);
  auto& links = book->Sheet(0).Get<IHyperlinks>();
  // A target that starts with a number sign has no address, and the rest is the location in this
  // book.
  EXPECT_EQ(*links.FindShapeLink(*ShapesOf(*book)[1]), Hyperlink{.location = u"Sheet1!A1"});
  // The id gone has no relationship, so the model gets no link, and the save leaves the click
  // element out as well.
  EXPECT_EQ(links.FindShapeLink(*ShapesOf(*book)[2]), nullptr);

  auto saved = Save(*book);
  // The click is written from the model, with tooltip now ahead of tgtFrame, and the hover element
  // still follows it.
  EXPECT_THAT(saved.TextOf(kDrawingPart),
              HasSubstr(R"(tooltip="Go" tgtFrame="_top"/><a:hlinkHover)"));
  EXPECT_THAT(saved.TextOf(kDrawingPart), HasSubstr(Sp("Nowhere")));
  EXPECT_EQ(LinkBy(saved, kDrawingPart, "r:id").target, "https://example.com/a#b");
  EXPECT_FALSE(LinkBy(saved, kDrawingPart, "r:id", "\"Here\"").external);

  // Address and location are joined with a number sign into one target, and with an address
  // present the relationship is external.
  links.SetShapeLink(*ShapesOf(*book)[0], {.address = u"other.xlsb", .location = u"Data!B2"});
  saved = Save(*book);
  EXPECT_EQ(LinkBy(saved, kDrawingPart, "r:id").target, "other.xlsb#Data!B2");
  EXPECT_TRUE(LinkBy(saved, kDrawingPart, "r:id").external);
}

TEST(Shapes, AClickWithoutARelationshipStaysUntilALinkTakesItsPlace) {
  const std::string click = R"(<a:hlinkClick action="ppaction://noaction" highlightClick="1"/>)";
  const auto book = Open(WithDrawing(Anchored(Sp("Action", {}, click))));
  auto& shape = *ShapesOf(*book)[0];
  auto& links = book->Sheet(0).Get<IHyperlinks>();
  // Without a relationship there is no link to report, but the element with its action must still
  // be saved.
  EXPECT_EQ(links.FindShapeLink(shape), nullptr);
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart), HasSubstr(click));

  links.SetShapeLink(shape, {.location = u"Data!B2"});
  const auto saved = Save(*book);
  const auto xml = saved.TextOf(kDrawingPart);
  EXPECT_THAT(xml, HasSubstr(R"(action="ppaction://noaction" highlightClick="1"/>)"));
  // The first and the last place found are the same, so the link went into the element that was
  // there and not into a second one beside it.
  EXPECT_EQ(xml.find("<a:hlinkClick"), xml.rfind("<a:hlinkClick"));
  EXPECT_EQ(LinkBy(saved, kDrawingPart, "r:id").target, "#Data!B2");
}

TEST(Shapes, TextLinksAndCamerasFollowARenamedSheet) {
  WorkbookFixture workbook{.sheets = {{u"Sheet1"}, {u"Data"}}};
  // The second argument ends up inside cNvPicPr, which is where the saved camera is looked for
  // below.
  const auto camera =
      Pic("<a:blip/>",
          R"(<a:extLst><a:ext uri="{84589F7E-364E-4C9E-8A38-B11213B215E9}">)"
          "<a14:cameraTool " +
              kA14 + R"( cellRange="Data!$A$1:$B$2" spid="_x0000_s1030"/></a:ext></a:extLst>)");
  const auto book =
      Open(WithDrawing(Anchored(Sp("Linked", R"( textlink="Data!$C$3")")) +
                           Anchored(Sp("Odd", R"( textlink="1+(")")) +
                           Alternatives(kA14 + R"( Requires="a14")", Anchored(camera), ""),
                       workbook));
  // The text link and the camera range both name Data and have to follow it, with quotes because
  // the new name has a blank. The formula of the shape Odd cannot be parsed and must stay as its
  // text.
  book->RenameSheet(1, u"New data");

  const auto saved = Resave(Save(*book));
  EXPECT_EQ(ShapesOf(*Open(saved)).size(), 3u);
  // The camera also needs a VML form under its spid, which the save has to write into a part of
  // the sheet.
  EXPECT_THAT(saved.TextOf(saved.Related(kSheetPart, PartKind::VmlDrawing).at(0)),
              HasSubstr("_x0000_s1030"));
  const auto xml = saved.TextOf(kDrawingPart);
  EXPECT_THAT(xml, HasSubstr(R"(textlink="'New data'!$C$3")"));
  EXPECT_THAT(xml, HasSubstr(R"(textlink="1+(")"));
  EXPECT_THAT(xml, HasSubstr(R"(Requires="a14"><xdr:twoCellAnchor>)"));
  EXPECT_THAT(xml,
              HasSubstr(R"(><a:extLst><a:ext uri="{84589F7E-364E-4C9E-8A38-B11213B215E9}">)"
                        R"(<a14:cameraTool cellRange="'New data'!$A$1:$B$2" spid="_x0000_s1030"/>)"
                        "</a:ext></a:extLst></xdr:cNvPicPr>"));

  // An empty range takes cellRange away but leaves the camera tool with its spid.
  ShapesOf(*book)[2]->cameraRange.emplace();
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart), HasSubstr("<a14:cameraTool spid="));
}

TEST(Shapes, AFallbackIsKeptButMakesNoSecondShape) {
  const auto required = kA14 + R"( Requires="a14")";
  const auto equation = Sp("Equation", {}, {}, "<xdr:txBody><a:p><a14:m/></a:p></xdr:txBody>");
  // The alternatives stand inside one anchor in the first text and around two anchors in the
  // second. Both are saved with the alternatives inside the anchor, so the same checks fit both.
  for (const auto& markup : {Anchored(Alternatives(required, equation, Sp("Plain"))),
                             Alternatives(required, Anchored(equation), Anchored(Sp("Plain")))}) {
    const auto book = Open(Resave(WithDrawing(markup)));
    ASSERT_EQ(ShapesOf(*book).size(), 1u);
    EXPECT_EQ(ShapesOf(*book)[0]->name, u"Equation");
    const auto xml = Save(*book).TextOf(kDrawingPart);
    EXPECT_THAT(xml, HasSubstr("<mc:Choice " + required + "><xdr:sp"));
    EXPECT_THAT(xml, HasSubstr("<mc:Fallback>" + Sp("Plain") + "</mc:Fallback>"));
  }

  // The choice holds nothing that can be read as a shape, so the fallback gives the one shape
  // instead.
  const auto book = Open(WithDrawing(Anchored(Alternatives(required, "<a14:new/>", Sp("Plain")))));
  ASSERT_EQ(ShapesOf(*book).size(), 1u);
  EXPECT_EQ(ShapesOf(*book)[0]->name, u"Plain");
}

TEST(Shapes, AFrameWhoseContentIsNotSavedIsLeftOut) {
  const std::string office = "http://schemas.microsoft.com/office/drawing/";
  // The frames name a slicer that the book does not have, a relationship that does not exist or no
  // id at all. The first shows that a fallback does not save its frame, and the last that a group
  // goes with its one child.
  const std::string frames[] = {
      Alternatives(R"(Requires="tsle")", Frame(office + "2012/timeslicer", R"(<t name="Date"/>)"),
                   Sp("Note")),
      Frame(office + "2010/slicer", R"(<slicer name="Unknown"/>)"),
      Frame(office + "2014/chartex", R"(<chart r:id="gone"/>)"),
      Frame("http://schemas.openxmlformats.org/drawingml/2006/chart", R"(<chart r:id="gone"/>)"),
      Frame("http://schemas.openxmlformats.org/drawingml/2006/chart", "<chart/>"),
      Group(Twin()),
  };
  for (const auto& frame : frames) {
    const auto xml =
        Resave(WithDrawing(Anchored(frame) + Anchored(Sp("Star")))).TextOf(kDrawingPart);
    // The expected text begins with the end of the root's start tag, so not even an empty anchor
    // may stand before the star.
    EXPECT_THAT(xml, testing::EndsWith("/main\">" + Anchored(Sp("Star")) + "</xdr:wsDr>")) << frame;
  }
}

// An extended chart is kept as it was read, under the content type that its relationship calls
// for: one that came in as plain markup would be refused by a reader.
TEST(Shapes, AnExtendedChartTakesTheContentTypeOfItsRelationship) {
  const std::string chartEx = "http://schemas.microsoft.com/office/drawing/2014/chartex";
  const std::string part = "xl/charts/chartEx1.xml";
  auto package = WithDrawing(
      Anchored(Frame(chartEx, R"(<cx:chart xmlns:cx=")" + chartEx + R"(" r:id="cx"/>)")));
  AddPart(package, kDrawingPart, "cx",
          "http://schemas.microsoft.com/office/2014/relationships/chartEx", part, "application/xml",
          R"(<cx:chartSpace xmlns:cx=")" + chartEx + R"("/>)");

  const auto saved = Resave(package);
  const auto target = LinkBy(saved, kDrawingPart, "r:id", "<cx:chart").target;
  // The text of the part must stay the same while its content type changes from plain markup to
  // the one below.
  EXPECT_EQ(saved.TextOf(target), R"(<cx:chartSpace xmlns:cx=")" + chartEx + R"("/>)");
  EXPECT_EQ(saved.contentTypes.at(target), "application/vnd.ms-office.chartex+xml");
}

// An empty drawing reads back as none, so a second save would not give back the first.
TEST(Shapes, ADrawingLeftWithNoAnchorIsNotWritten) {
  for (const auto& frame : {Twin(), Group(Twin())}) {
    const auto saved = Resave(WithDrawing(Anchored(frame)));
    EXPECT_EQ(saved.parts.count(kDrawingPart), 0u) << frame;
    // The sheet must not keep a relationship to a drawing that is not written.
    EXPECT_THAT(saved.Related("xl/worksheets/sheet1.bin", PartKind::Drawing), testing::IsEmpty());
  }
}

TEST(Shapes, OneWhoseVmlFormIsMissingStaysAsAPlainShape) {
  // The extension says that the shape has a VML form under this spid. The package has no such
  // form, so the extension is dropped and the rest of the shape is saved without it.
  const auto twin = Sp(
      "Star", {},
      "<a:extLst><a:ext><a14:compatExt " + kA14 + R"( spid="_x0000_s1025"/></a:ext></a:extLst>)");
  EXPECT_THAT(Resave(WithDrawing(Anchored(twin))).TextOf(kDrawingPart),
              HasSubstr(Anchored(Sp("Star"))));
}

TEST(Shapes, ASlicerHasANoteOrItsPictureAsFallback) {
  const std::string uri = "http://schemas.microsoft.com/office/drawing/2010/slicer";
  const auto book = Open(WithDrawing(
      Anchored(Alternatives(R"(xmlns:sle15="urn:tables" Requires="sle15")",
                            Frame(uri, R"(<slicer name="Region"/>)"), Sp("Old note")))));
  // The frame asks for the slicer Region, and that slicer names this cache. Both have to be in the
  // book before the save, or the frame would be left out as one with unknown content.
  book->Get<ISlicerCaches>().Add({.name = u"Cache",
                                  .sourceName = u"Region",
                                  .source = PivotSlicerSource{book->Get<IPivotCaches>().Add({})}});
  book->Sheet(0).Get<ISlicers>().Add({.name = u"Region", .cacheName = u"Cache"});

  const auto xml = Save(*book).TextOf(kDrawingPart);
  EXPECT_THAT(xml, HasSubstr(R"(<mc:Choice xmlns:sle15="urn:tables" Requires="sle15">)"));
  EXPECT_THAT(xml, HasSubstr("<sle:slicer xmlns:sle=\"" + uri + R"(" name="Region"/>)"));
  // The old note is not kept. The fallback is written anew as a shape that tells what the frame
  // stands for.
  EXPECT_THAT(xml, HasSubstr(R"(<mc:Fallback xmlns=""><xdr:sp macro="" textlink="">)"));
  // The note lies over the anchor's own rectangle: it starts one column of 609600 and one row of
  // 190500 into the sheet and is as large as one cell.
  EXPECT_THAT(
      xml,
      HasSubstr(
          R"(<a:off x="609600" y="190500"/><a:ext cx="609600" cy="190500"/></a:xfrm><a:prstGeom)"));
  EXPECT_THAT(xml, HasSubstr("<a:t>This shape represents a slicer.\n\nSlicers can"));

  auto& picture = book->Get<IBookDrawings>().MediaPool().Create();
  picture.data = BytesOf(kPng);
  // A frame that has media gets this picture as its fallback in place of the note.
  ShapesOf(*book)[0]->media = &picture;
  const auto saved = Save(*book);
  EXPECT_EQ(saved.TextOf(LinkBy(saved, kDrawingPart, "r:embed", "<mc:Fallback><xdr:pic>").target),
            kPng);
}

TEST(Shapes, ATableSlicerKeepsItsFrameWhileItsTableIsThere) {
  const auto frame = Frame("http://schemas.microsoft.com/office/drawing/2010/slicer",
                           R"(<slicer name="Region"/>)");
  const auto book = Open(WithDrawing(Anchored(Group(frame + Sp("Star")))));
  book->Get<ISlicerCaches>().Add(
      {.name = u"Cache", .sourceName = u"Region", .source = TableSlicerSource{.tableId = 5}});
  book->Sheet(0).Get<ISlicers>().Add({.name = u"Region", .cacheName = u"Cache"});
  // The cache names table 5, which is not there yet, so the frame is left out and its neighbor in
  // the group stays. The model still has the frame, which lets the next save write it.
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart), HasSubstr(Group(Sp("Star"))));

  // The slicer depends on two things here, the table id 5 and a column with the source name
  // Region.
  book->Get<ITables>().Add({.id = 5,
                            .displayName = u"Sales",
                            .range = {0, 1, 0, 0},
                            .columns = {{.id = 1, .name = u"Region"}}});
  const auto reopened = Open(Save(*book));
  EXPECT_EQ(ShapesOf(*reopened)[0]->Children()[0]->graphic->slicerName, u"Region");
  EXPECT_THAT(Save(*reopened).TextOf(kDrawingPart),
              HasSubstr(R"(name="Region"/></a:graphicData>)"));
}

TEST(Shapes, TheTwinOfAControlInAGroupPointsToItsVmlForm) {
  const auto book = Open(WithDrawing(Anchored(Group(Twin() + Sp("Star")))));
  auto& twin = *ShapesOf(*book)[0]->Children()[0];
  // The VML name is made from the shape's id, so 1026 gives _x0000_s1026 in place of the 1025 that
  // was read.
  twin.SetId(1026);
  twin.macro = drawing::LinkedFormula{u"[0]!Tick"};
  twin.formControl = {.kind = ControlKind::CheckBox};

  const auto xml = Save(*book).TextOf(kDrawingPart);
  // One control inside the group puts the whole anchor into alternate content with an empty
  // fallback, so a reader that does not know a14 shows nothing of the group.
  EXPECT_THAT(xml, HasSubstr(R"(Requires="a14"><xdr:twoCellAnchor>)"));
  EXPECT_THAT(xml, HasSubstr(R"(<xdr:graphicFrame macro="[0]!Tick">)"));
  EXPECT_THAT(xml, HasSubstr(R"(spid="_x0000_s1026"/></a:graphicData>)"));
  EXPECT_THAT(xml, HasSubstr("</mc:Choice><mc:Fallback/></mc:AlternateContent>"));
}

// An anchor that only a reader of twins takes gets a fallback on a save where the file gave one.
TEST(Shapes, AControlKeepsItsAlternateContentWithOrWithoutAFallback) {
  const std::string choice =
      R"(<mc:Choice xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main" )"
      R"(Requires="a14">)" +
      Anchored(Group(Twin() + Sp("Star"))) + "</mc:Choice>";
  // The empty string stands for a file without a fallback, and then the save must not add one.
  for (const std::string fallback : {"<mc:Fallback/>", ""}) {
    const auto book = Open(WithDrawing(
        R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)" +
        choice + fallback + "</mc:AlternateContent>"));
    auto& twin = *ShapesOf(*book)[0]->Children()[0];
    twin.SetId(1026);
    twin.formControl = {.kind = ControlKind::CheckBox};
    EXPECT_THAT(Save(*book).TextOf(kDrawingPart),
                HasSubstr("</xdr:twoCellAnchor></mc:Choice>" + fallback + "</mc:AlternateContent>"))
        << fallback;
  }
}

TEST(Shapes, EditBoxesAndBlockedClassesGetNoVmlForm) {
  host::Book book;
  auto& shape = book.AddSheet(u"", 0).Get<ISheetDrawing>().Layer().CreateShape(ShapeKind::Shape);
  shape.formControl = {.kind = ControlKind::Edit};
  EXPECT_FALSE(xlsb::IsLegacyExportShape(shape, false));

  // The form control is taken away so that the object alone decides from here on.
  shape.formControl.reset();
  shape.object = {.type = OleObjectType::Control,
                  .progId = ProgIDFromCLSID("D27CDB6E-AE6D-11CF-96B8-444553540000"_guid)};
  EXPECT_FALSE(xlsb::IsLegacyExportShape(shape, false));
  // Nothing but the class changes between the two checks, so it was the class that kept the shape
  // out before.
  shape.object->progId = ProgIDFromCLSID("D7053240-CE69-11CD-A777-00DD01143C57"_guid);
  EXPECT_TRUE(xlsb::IsLegacyExportShape(shape, false));
}

}  // namespace
}  // namespace test
