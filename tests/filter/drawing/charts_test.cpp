/*
 * Puts a chart part behind a frame in a drawing, opens and saves the package, and checks the
 * chart's formulas, its pivot source and the parts it relates to. WithChart builds the package:
 * the chart hangs on the drawing under the id c, and the book has the sheets Sheet1 and Data, so
 * index 1 in a rename is Data. Series and PivotSource make both the text that goes in and the text
 * expected back, with the sheet name as the one difference. The last tests feed damaged or
 * misnamed parts and expect them to be dropped, with the chart kept where its own markup reads.
 */
#include "sdk/chart.h"
#include "sdk/pivot_caches.h"
#include "sdk/pivot_tables.h"
#include "sdk/xml_namespaces.h"
#include "tests/support/drawing_fixture.h"

namespace test {
namespace {

const std::string kChartUri = "http://schemas.openxmlformats.org/drawingml/2006/chart";
const std::string kChartPart = "xl/charts/chart1.xml";
const std::string kMlType = "application/vnd.openxmlformats-officedocument.drawingml.";

// The URI serves twice, as the kind of the frame's content and as the namespace of its chart
// element. The id belongs to the relationships of the part that holds the frame, not to those of
// the chart.
std::string ChartFrame(const std::string& id) {
  return Frame(kChartUri, "<c:chart xmlns:c=\"" + kChartUri + "\" r:id=\"" + id + "\"/>");
}

// The drawing prefixes are declared on the root because callers put r:id attributes and whole
// shapes into the content without declaring them there.
std::string Root(const std::string& name, const std::string& content) {
  return "<c:" + name + " xmlns:c=\"" + kChartUri + '"' + kDrawingPrefixes + ">" + content +
         "</c:" + name + ">";
}

// Other anchors may be passed in, but they need a frame with the id c, or nothing in the drawing
// leads to the chart part.
Package WithChart(const std::string& content,
                  const std::string& anchors = Anchored(ChartFrame("c")),
                  const Records& afterSheets = {}) {
  auto package =
      WithDrawing(anchors, {.sheets = {{u"Sheet1"}, {u"Data"}}, .afterSheets = afterSheets});
  AddPart(package, kDrawingPart, "c", "chart", kChartPart, kMlType + "chart+xml",
          Root("chartSpace", content));
  return package;
}

// The sheet goes in as a formula spells it, so a name with a blank must bring its own quotes. The
// label's formula cannot be read as a reference and must come through a rename as it is, and the
// zero in 1.50 shows whether cached text is left alone.
std::string Series(const std::string& sheet) {
  return R"(<c:ser><c:order val="4"/><c:tx><c:strRef><c:f>)" + sheet +
         "!$A$1</c:f></c:strRef></c:tx>" +
         "<c:dLbls><c:dLbl><c:tx><c:f>not a reference</c:f></c:tx></c:dLbl></c:dLbls>" +
         "<c:val><c:numRef><c:f>(" + sheet + "!$B$1:$B$2," + sheet + "!$B$5)</c:f>" +
         R"(<c:numCache><c:pt idx="0"><c:v>1.50</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser>)";
}

TEST(Charts, ReferencesFollowARenamedSheetAndCachesStay) {
  const auto book = Open(WithChart(Series("Data")));
  const auto references = ShapesOf(*book)[0]->graphic->chart->References();
  ASSERT_EQ(references.size(), 3u);
  // The list follows the order of the markup: 0 is the series title, 1 the label's formula, which
  // is listed although it names no cell, and 2 the values with both of their areas.
  EXPECT_EQ(references[1].role, chart::ReferenceRole::DataLabel);
  EXPECT_EQ(references[2].role, chart::ReferenceRole::Values);
  // The number comes from c:order, which says 4, and not from the place of the series in the
  // chart, which would be 0.
  EXPECT_EQ(references[2].series, 4u);
  EXPECT_EQ(book->Get<IBookDrawings>().Statistics().chartPoints, 1u);

  book->RenameSheet(1, u"Q1 data");
  const auto saved = Save(*book);
  EXPECT_EQ(LinkBy(saved, kDrawingPart, "r:id").target, kChartPart);
  EXPECT_THAT(saved.TextOf(kChartPart), HasSubstr(Series("'Q1 data'")));
}

TEST(Charts, ALinkedTitleShowsItsOneCachedText) {
  const auto title = [](const std::string& points) {
    return "<c:title><c:tx><c:strRef><c:f>Data!$A$1</c:f><c:strCache>" + points +
           "</c:strCache></c:strRef></c:tx></c:title>";
  };
  const std::string point = "<c:pt><c:v>Sales</c:v></c:pt>";
  // The first title has one cached point and shows it. The second has two, and then the shown text
  // is empty rather than one of them or both joined.
  const auto book = Open(WithChart(title(point) + title(point + point)));
  const auto references = ShapesOf(*book)[0]->graphic->chart->References();
  EXPECT_EQ(references[0].shownText, u"Sales");
  EXPECT_EQ(references[1].shownText, u"");
}

TEST(Charts, ALinkedBookHasItsNumberInTheSavedFile) {
  // The number 0 stands for the book itself and stays. The other number is the link's place among
  // the external books, so it has to change when a link before it goes.
  const auto references = [](const std::string& number) {
    return "<c:f>[" + number + "]Prices!$A$1</c:f><c:f>([0]!Own,[" + number + "]!Rate)</c:f>";
  };
  // The first link has no part, so a save drops it; this book's own link stays after the other.
  auto package = WithChart(references("2"),
                           Anchored(ChartFrame("c")) + Anchored(Sp("Run", R"( macro="[2]!Run")")),
                           {{BrtBeginExternals},
                            Record{BrtSupBookSrc}.Text(u"gone"),
                            Record{BrtSupBookSrc}.Text(u"link"),
                            {BrtSupSelf},
                            {BrtEndExternals}});
  const std::string link = "xl/externalLinks/externalLink1.bin";
  // This gives the second source its relationship and part. With the first one dropped, it moves
  // from number 2 to number 1.
  AddPart(package, kWorkbookPart, "link", "externalLink", link,
          "application/vnd.ms-excel.externalLink", {});
  package.Set(link, {Record{BrtBeginSupBook}.U16(0).Text(u"path").U32(0xFFFFFFFF),
                     Record{BrtSupTabs}.U32(1).Text(u"Prices"),
                     {BrtEndSupBook}});
  package.Relate(link, {"path", kOfficeRelationships + "/externalLinkPath", "Other.xlsb", true});

  const auto once = Resave(package);
  // The second save starts from a file where the link is number 1 already, so it must not be
  // counted down again.
  for (const auto& saved : {once, Resave(once)}) {
    const auto workbook = saved.RecordsOf(kWorkbookPart);
    EXPECT_EQ(std::ranges::count(workbook, BrtSupBookSrc, &Record::type), 1);
    EXPECT_EQ((std::ranges::find(workbook, Record{BrtSupSelf}) - 1)->type, BrtSupBookSrc);
    EXPECT_THAT(saved.TextOf(kChartPart), HasSubstr(references("1")));
    EXPECT_THAT(saved.TextOf(kDrawingPart), HasSubstr(R"(macro="[1]!Run")"));
  }
}

// Two frames show the same chart, one of them inside a group, and it must be saved once. Its
// style, book and user shapes go with it but its relationship to a sheet does not, hence three
// links and not four.
TEST(Charts, RelatedPartsAndUserShapesComeAlong) {
  auto package = WithChart(R"(<c:externalData r:id="book"/><c:userShapes r:id="shapes"/>)",
                           Anchored(Group(ChartFrame("c"))) + Anchored(ChartFrame("c")));
  const std::string styleType = "http://schemas.microsoft.com/office/2011/relationships/chartStyle";
  const std::string shapesPart = "xl/drawings/drawing2.xml";
  const auto onChart = [](const std::string& shape) {
    return R"(<u:relSizeAnchor xmlns:u="urn:u"><u:from>0.5</u:from>)" + shape +
           "</u:relSizeAnchor>";
  };
  AddPart(package, kChartPart, "style", styleType, "xl/charts/style7.xml", "text/xml", "<style/>");
  AddPart(package, kChartPart, "book", "package", "xl/embeddings/Data.xlsx", "application/zip",
          "PK");
  AddPart(package, kChartPart, "shapes", "chartUserShapes", shapesPart, kMlType + "chartshapes+xml",
          Root("userShapes",
               onChart(Sp("Label", R"( textlink="Data!$A$1")")) + onChart(ChartFrame("back"))));
  // Neither a way back to the chart nor one to a sheet is followed.
  package.Relate(shapesPart, {"back", kOfficeRelationships + "/chart", kChartPart});
  package.Relate(kChartPart, {"sheet", "urn:any", SheetPartName(2)});

  const auto book = Open(package);
  book->RenameSheet(1, u"Renamed");
  const auto saved = Save(*book);
  EXPECT_EQ(saved.Related(kDrawingPart, PartKind::Chart).size(), 1u);
  EXPECT_EQ(saved.links.at(kChartPart).size(), 3u);
  // Parts are numbered afresh on a save, so style7 comes out as style1.
  EXPECT_EQ(saved.TextOf("xl/charts/style1.xml"), "<style/>");
  // The part came in with the package's default type, which a reader refuses for a chart style.
  EXPECT_EQ(saved.contentTypes.at("xl/charts/style1.xml"),
            "application/vnd.ms-office.chartstyle+xml");
  EXPECT_EQ(saved.TextOf(LinkBy(saved, kChartPart, "r:id").target), "PK");
  // The last argument picks the c:userShapes element, since the first r:id in the chart is that of
  // externalData.
  const auto shapes = saved.TextOf(LinkBy(saved, kChartPart, "r:id", "<c:userShapes").target);
  EXPECT_THAT(shapes, HasSubstr("<u:from>0.5</u:from><xdr:sp"));
  EXPECT_THAT(shapes, HasSubstr(R"(textlink="Renamed!$A$1")"));
  // The frame that leads back to the chart is taken out of the user shapes, or it would keep an id
  // with no relationship behind it.
  EXPECT_THAT(shapes, Not(HasSubstr("graphicFrame")));
}

std::string PivotSource(const std::string& sheet) {
  return "<c:pivotSource><c:name>[Book.xlsb]" + sheet + "!Sales</c:name></c:pivotSource>";
}

TEST(Charts, APivotSourceFollowsItsSheetAndIsDroppedWithoutItsTable) {
  const auto package = WithChart(PivotSource("Data") + "<c:chart/>");
  // No sheet has a pivot table named Sales yet, so the source is left out and c:chart comes
  // directly after the root's start tag.
  EXPECT_THAT(Resave(package).TextOf(kChartPart), HasSubstr("\"><c:chart/></c:chartSpace>"));

  const auto book = Open(package);
  book->Sheet(1).Get<IPivotTables>().AddPivotTable(
      {.name = u"Sales", .cacheIndex = book->Get<IPivotCaches>().Add({})});
  auto& chart = *ShapesOf(*book)[0]->graphic->chart;
  // The chart points at the sheet itself and not at its name, so the rename below reaches the
  // saved source although the text set here still says Data.
  EXPECT_EQ(chart.pivotSheet, &book->Sheet(1));
  chart.pivotSource = u"[Book.xlsb]Data!Sales";
  book->RenameSheet(1, u"Renamed");
  EXPECT_THAT(Save(*book).TextOf(kChartPart), HasSubstr(PivotSource("Renamed")));
}

// A save writes the chart's own tree as the saved part wants it, and puts back what it changed:
// the ids of its relationships, the pivot source that it drops and the user shapes it renews.
TEST(Charts, ASaveLeavesTheChartAsItWasRead) {
  const auto userShapes = [](bool any) {
    return Root("userShapes", any ? R"(<u:relSizeAnchor xmlns:u="urn:u"><u:from>0.5</u:from>)" +
                                        Sp("Label") + "</u:relSizeAnchor>"
                                  : "");
  };
  // A user shapes part with no shape in it is dropped together with its c:userShapes element; with
  // one shape both stay.
  for (const bool anyShapes : {false, true}) {
    auto package = WithChart(PivotSource("Data") + "<c:chart/>" +
                             R"(<c:externalData r:id="book"/><c:userShapes r:id="shapes"/>)");
    AddPart(package, kChartPart, "book", "package", "xl/embeddings/Data.xlsx", "application/zip",
            "PK");
    AddPart(package, kChartPart, "shapes", "chartUserShapes", "xl/drawings/drawing2.xml",
            kMlType + "chartshapes+xml", userShapes(anyShapes));
    const auto book = Open(package);
    const auto once = Save(*book);
    const auto chartText = once.TextOf(kChartPart);
    EXPECT_THAT(chartText, HasSubstr(R"("><c:chart/><c:externalData r:id="rId)")) << anyShapes;
    EXPECT_EQ(chartText.find("<c:userShapes") != std::string::npos, anyShapes);
    // This second save of the same open book would differ if the first had left its own
    // relationship ids or a missing element in the chart's tree.
    EXPECT_EQ(Save(*book).TextOf(kChartPart), chartText);

    book->Sheet(1).Get<IPivotTables>().AddPivotTable(
        {.name = u"Sales", .cacheIndex = book->Get<IPivotCaches>().Add({})});
    ShapesOf(*book)[0]->graphic->chart->pivotSource = u"[Book.xlsb]Data!Sales";
    // With the table in place the source is written again, and in front of c:chart, where it was
    // read.
    EXPECT_THAT(Save(*book).TextOf(kChartPart),
                HasSubstr(">" + PivotSource("Data") + "<c:chart/>"));
  }
}

// A part of records that a relationship names as a chart or its style would be saved under a type
// that its relationship does not allow, or as markup that does not parse.
TEST(Charts, APartOfRecordsIsNeitherAChartNorItsStyle) {
  const std::string colorsType =
      "http://schemas.microsoft.com/office/2011/relationships/chartColorStyle";
  auto package = WithChart("<c:chart/>");
  AddPart(package, kChartPart, "colors", colorsType, "xl/worksheets/binaryIndex9.bin",
          "application/vnd.ms-excel.binIndexWs", "\x95\x04\x00");
  // Both parts have the same relationship type. This one is markup, and so it is the one link that
  // stays.
  AddPart(package, kChartPart, "style", colorsType, "xl/charts/colors9.xml", "application/xml",
          "<colors/>");
  const auto saved = Resave(package);
  ASSERT_EQ(saved.links.at(kChartPart).size(), 1u);
  EXPECT_EQ(saved.TextOf(saved.links.at(kChartPart)[0].target), "<colors/>");

  // Nor is such a part kept as a chart that does not read.
  auto frame = WithDrawing(Anchored(ChartFrame("c")));
  AddPart(frame, kDrawingPart, "c", "chart", "xl/worksheets/binaryIndex9.bin",
          "application/vnd.ms-excel.binIndexWs", "\x95\x04\x00");
  // With its chart refused the frame goes too, and no relationship of the drawing is left.
  EXPECT_FALSE(Resave(frame).links.contains(kDrawingPart));
}

// Kept markup that is cut, is more than one element, brings a document type or names a
// relationship that its part does not have is left out, as a missing part is, and the rest of the
// chart stays.
TEST(Charts, KeptMarkupThatDoesNotParseIsLeftOut) {
  // The last text binds the relationships namespace to q and not to r, so its id has to be found
  // by namespace. The parts that get this text have no relationships, so rId2 leads nowhere.
  const std::string damaged[] = {
      "<cut",
      "<s:style xmlns:s='urn:s'/><s:colors xmlns:s='urn:s'/>",
      "<!DOCTYPE s [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><s>&x;</s>",
      "<s:style xmlns:s='urn:s' xmlns:q='" + std::string(xmlns::kRelationships) +
          "'><s:fill><s:blip q:embed='rId2'/></s:fill></s:style>",
  };
  const std::string styleType = "http://schemas.microsoft.com/office/2011/relationships/chartStyle";
  for (const auto& markup : damaged) {
    auto package = WithChart(R"(<c:userShapes r:id="shapes"/>)");
    // The same text serves as user shapes and as style, so one save tries both ways of keeping a
    // part.
    AddPart(package, kChartPart, "shapes", "chartUserShapes", "xl/drawings/drawing2.xml",
            kMlType + "chartshapes+xml", markup);
    AddPart(package, kChartPart, "style", styleType, "xl/charts/style7.xml", "text/xml", markup);
    const auto saved = Resave(package);
    ASSERT_EQ(saved.Related(kDrawingPart, PartKind::Chart).size(), 1u) << markup;
    EXPECT_FALSE(saved.links.contains(kChartPart)) << markup;
    // A save may rename parts, so the search goes by content and not by name.
    for (const auto& [name, content] : saved.parts) {
      EXPECT_NE(std::string(AsChars(content)), markup) << name;
    }
  }

  // A chart that does not parse is not kept either.
  const auto saved = Resave(WithChart(R"(<c:externalData r:id="far">)"));
  // The externalData element is not closed, so the chart as a whole does not parse, and its
  // relationship goes with it.
  EXPECT_THAT(saved.Related(kDrawingPart, PartKind::Chart), testing::IsEmpty());
}

}  // namespace
}  // namespace test
