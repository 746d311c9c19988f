/*
 * Builds small workbooks in memory around hand-written VML markup and checks how shapes are read
 * from it and written back. Markup goes through PackageWithVml into a package, Open turns that
 * into a book, and Save or Resave gives a new package whose VML part SavedVml queries by XPath.
 * Placement is compared as boxes in EMU, which BoxOf computes from a shape's cell anchor. Where a
 * test opens both a package and its resaved copy, or saves twice, it shows that reading and
 * writing agree with each other. The tests share no mutable state.
 */
#include "filter/drawing/anchor_box.h"
#include "host/drawing/sheet_metrics.h"
#include "platform/text.h"
#include "sdk/hyperlinks.h"
#include "sdk/results.h"
#include "tests/filter/vml/vml_fixture.h"

namespace test {
namespace {

using drawing::AnchorPoint;

// An anchor holds cells and offsets, so its box depends on column and row sizes. They are measured
// on the first sheet, and a shape from another sheet would get a wrong box.
drawing::Rect BoxOf(IBook& book, const drawing::AbstractShape& shape) {
  return xlsb::AnchorBox(shape.anchor, *host::MeasureSheet(book.Sheet(0)));
}

// Expected boxes are whole points, so the comparison with EMU is exact and needs no tolerance.
constexpr drawing::Rect InPoints(i64 x, i64 y, i64 width, i64 height) {
  return {x * kEmuPerPoint, y * kEmuPerPoint, width * kEmuPerPoint, height * kEmuPerPoint};
}

// The numbers go in pairs of cell and pixel offset: left, top, right, bottom. This box runs from
// the corner of the first cell to 13 pixels right and down.
const std::string kAnchorOfButton = "<x:Anchor>0, 0, 0, 0, 0, 13, 0, 13</x:Anchor>";

TEST(VmlShapes, WithoutAnAnchorTheGeometryGivesThePlace) {
  // Units are mixed on purpose: 96px and 1in are both 72 points, 2.5pc is 30. A right or bottom
  // margin is the position of that edge, so 5pt to 50pt gives a width of 45. Lines and polylines
  // take the bounds of their points, whatever their direction: x from 10 to 110 and y from 20 to
  // 50 give 10, 20, 100, 30. Negative, infinite and relative lengths count as zero.
  const std::pair<std::string, drawing::Rect> cases[] = {
      {"<v:rect style='margin-left:1in;margin-top:96px;width:24pt;height:2.5pc'/>",
       InPoints(72, 72, 24, 30)},
      {"<v:rect style='margin-left:5pt;margin-right:50pt;margin-bottom:60pt'/>",
       InPoints(5, 0, 45, 60)},
      {"<v:line style='' from='10pt,50pt' to='110pt,20pt'/>", InPoints(10, 20, 100, 30)},
      {"<v:polyline style='' points='30pt,9pt 10pt,40pt 70pt,20pt'/>", InPoints(10, 9, 60, 31)},
      {"<v:rect style='margin-left:-9pt;margin-top:1e999pt;width:50%;height:2em'/>", {}},
  };
  for (const auto& [markup, box] : cases) {
    const auto book = Open(PackageWithVml(markup));
    EXPECT_EQ(BoxOf(*book, *ShapesOf(*book)[0]), box) << markup;
  }
}

TEST(VmlShapes, ThePointsOfALineFollowItsBox) {
  const auto book = Open(PackageWithVml("<v:line style='' from='15pt,45pt' to='75pt,15pt'/>"));
  // Only the anchor changes here, so the save has to derive both the style and the ends of the
  // line from it.
  xlsb::SetAnchorBox(ShapesOf(*book)[0]->anchor, InPoints(30, 30, 120, 15),
                     *host::MeasureSheet(book->Sheet(0)));
  const SavedVml vml(Resave(Save(*book)));
  EXPECT_THAT(vml("//v:line/@style"), HasSubstr("margin-left:30pt;margin-top:30pt"));
  // The margins now carry the position, so the ends count from the corner of the box. The line
  // rose from lower left to upper right, and still does: it starts at the full height of 15pt and
  // ends at 0.
  EXPECT_EQ(vml("concat(//v:line/@from, ' ', //v:line/@to)"), "0,15pt 120pt,0");
}

TEST(VmlShapes, TheEndsOfALineThatHasNotMovedStayAsRead) {
  // Both shapes get this one anchor although their coordinates span different boxes, so for at
  // least one of them the two disagree. Such a disagreement alone must not cause the ends to be
  // recomputed.
  const std::string anchor = "<x:Anchor>1, 6, 1, 0, 3, 8, 6, 0</x:Anchor>";
  const SavedVml vml(Resave(PackageWithVml(
      "<v:line id='_x0000_s1025' from='3pt,15pt' to='136.5pt,90pt' style='position:absolute'>"
      "<x:ClientData ObjectType='Shape'>" +
      anchor +
      "</x:ClientData></v:line>"
      "<v:polyline id='_x0000_s1026' points='10pt,10pt,80pt,40pt,120pt,5pt' "
      "style='position:absolute'><x:ClientData ObjectType='Shape'>" +
      anchor + "</x:ClientData></v:polyline>")));
  EXPECT_EQ(vml("concat(//v:line/@from, ' ', //v:line/@to)"), "3pt,15pt 136.5pt,90pt");
  EXPECT_EQ(vml("//v:polyline/@points"), "10pt,10pt,80pt,40pt,120pt,5pt");
  EXPECT_EQ(vml("//v:line/x:ClientData/x:Anchor"), "1, 6, 1, 0, 3, 8, 6, 0");
}

TEST(VmlShapes, AShapeKeepsItsOwnNumberAndTheUnitsOfItsLengths) {
  // The anchor ends at 13 pixels, which is 9.75pt, while the style says 10pt. That rounding to
  // whole pixels must not count as a move, or the style would be written anew and the 0in would
  // lose its unit.
  const SavedVml vml(Resave(PackageWithVml(
      VmlShape(1025, "Button", kAnchorOfButton, "",
               "o:spid='_x0000_s1025' style='position:absolute;margin-left:0pt;margin-top:0in;"
               "width:10pt;height:10pt'"))));
  EXPECT_EQ(vml("//v:shape/@o:spid"), "_x0000_s1025");
  EXPECT_THAT(vml("//v:shape/@style"), HasSubstr("margin-left:0pt;margin-top:0in"));
}

TEST(VmlShapes, OnAChartSheetAnAnchorCountsFourThousandthsOfTheChart) {
  const std::string chart = "http://schemas.openxmlformats.org/drawingml/2006/chart";
  // The chart measures 7620000 by 3810000 EMU, or 600 by 300 points. The anchor further down runs
  // from 1000 to 2000 across and from 2000 to 3000 down, in parts of 4000: 600 * 1000 / 4000 is
  // 150 points, 300 * 2000 / 4000 is 150, and the size comes to 150 by 75.
  auto package = WithDrawing(
      R"(<xdr:absoluteAnchor><xdr:pos x="0" y="0"/><xdr:ext cx="7620000" cy="3810000"/>)" +
      Frame(chart, "<chart xmlns='" + chart + "' r:id='c'/>") +
      "<xdr:clientData/></xdr:absoluteAnchor>");
  // The id "c" has to match the r:id in the frame above. The VML part is added to the sheet after
  // this and before the records are replaced, because the legacy drawing record takes its id from
  // the sheet's last link.
  AddPart(package, kDrawingPart, "c", "chart", "xl/charts/chart1.xml",
          "application/vnd.openxmlformats-officedocument.drawingml.chart+xml",
          "<chartSpace xmlns='" + chart + "'/>");
  package.Add(
      kSheetPart, PartKind::VmlDrawing, kVmlPart,
      Vml(VmlShape(1025, "Button", "<x:Anchor>1000, 0, 2000, 0, 2000, 0, 3000, 0</x:Anchor>")));
  package.Set(kSheetPart,
              Records{{BrtBeginSheet},
                      FirstOf(package.RecordsOf(kSheetPart), BrtDrawing),
                      Record{BrtLegacyDrawing}.Text(FromUtf8(package.links[kSheetPart].back().id)),
                      {BrtEndSheet}});
  package.links[kWorkbookPart].front().type =
      ToUtf8(PartTypeOf(PartKind::ChartSheet).relationshipType);

  for (const auto& file : {package, Resave(package)}) {
    const auto book = Open(file);
    // Index 0 is the chart frame from the drawing part; the button from the VML part follows it.
    EXPECT_EQ(BoxOf(*book, *ShapesOf(*book)[1]), InPoints(150, 150, 150, 75));
  }
}

TEST(VmlShapes, APlaceBeyondTheGridEndsAtItsEdge) {
  const auto book = Open(PackageWithVml(
      "<v:rect style='margin-left:1e300in;margin-top:1e300pt;width:1e308in;height:1pt'/>" +
      VmlShape(1026, "Label",
               "<x:MoveWithCells/><x:SizeWithCells/>"
               "<x:Anchor>-4, -9, 0, 0, 2000000000, 2000000000, 2000000000, 0</x:Anchor>")));
  // One shape gets here through lengths too large for the grid, the other through cell numbers
  // past its end.
  for (const auto& shape : ShapesOf(*book)) {
    EXPECT_EQ(shape->anchor.to.column.index, kLastColumn);
    EXPECT_EQ(shape->anchor.to.row.index, kLastRow);
  }
  const auto& anchor = ShapesOf(*book)[1]->anchor;
  // The negative column and offset are raised to the first cell with no offset.
  EXPECT_EQ(anchor.from, AnchorPoint());
  // The offset of 2000000000 is cut to the width of the last column, so the end lies on the outer
  // edge of the grid and not at the start of that column.
  EXPECT_EQ(anchor.to.column.offset,
            host::MeasureSheet(book->Sheet(0))->Columns().Size(kLastColumn));
  // The first shape was read without an anchor and is saved with one.
  EXPECT_EQ(SavedVml(Save(*book))("count(//x:Anchor)"), "2");
}

TEST(VmlShapes, APlainShapeKeepsItsTypeLinksAndScript) {
  const auto book = Open(PackageWithVml(
      "<v:shapetype id='arrow' o:spt='13' path='m0,0e'/>"
      "<v:shape id='Go_x0020_on' o:spid='_x0000_s1025' type='#arrow' href='#Sheet1!A1' title='Tip' "
      "style='rotation:30;visibility:hidden'><x:ClientData ObjectType='Shape'>"
      "<x:FmlaTxbx>$B$2</x:FmlaTxbx><x:ScriptText>a&lt;b</x:ScriptText>"
      "<x:ScriptLanguage>2</x:ScriptLanguage></x:ClientData></v:shape>"));
  const auto& shape = *ShapesOf(*book)[0];
  // The id carries the name, with the space escaped as _x0020_, while o:spid carries the number.
  EXPECT_EQ(shape.name, u"Go on");
  EXPECT_TRUE(shape.hidden);
  EXPECT_EQ(shape.script->language, drawing::ShapeScript::Language::VisualBasic);
  // The location is held without the leading # of the href, and the save puts it back.
  Hyperlink tipped{.location = u"Sheet1!A1"};
  tipped.SetTooltip(u"Tip");
  EXPECT_EQ(*book->Sheet(0).Get<IHyperlinks>().FindShapeLink(shape), tipped);

  const SavedVml vml(Save(*book));
  // The concatenation has no separators: the expected text is the path, the type, the href and the
  // title run together.
  EXPECT_EQ(vml("concat(//v:shapetype/@path, //v:shape/@type, //v:shape/@href, //v:shape/@title)"),
            "m0,0e#arrow#Sheet1!A1Tip");
  EXPECT_THAT(vml("//v:shape/@style"), HasSubstr("rotation:30"));
  EXPECT_THAT(vml.ClientData(1), HasSubstr("FmlaTxbx=$B$2 ScriptText=a<b ScriptLanguage=2"));
}

TEST(VmlShapes, WithoutClientDataTheTextAnchorAlignsTurnedText) {
  const auto book = Open(
      PackageWithVml("<v:rect style='v-text-anchor:top;mso-wrap-style:none' o:insetmode='auto'>"
                     "<v:textbox style='layout-flow:vertical'>Down</v:textbox></v:rect>"));
  const auto& frame = *ShapesOf(*book)[0]->textFrame;
  EXPECT_EQ(frame.orientation, drawing::TextOrientation::Downward);
  // Text that runs downward is turned clockwise, so the top of the text lies at the right side of
  // the shape.
  EXPECT_EQ(frame.alignment, drawing::TextAlignment::Right);
  EXPECT_FALSE(frame.wrap);
  // The markup names no inset lengths, so these values are filled in by the reader.
  EXPECT_EQ(frame.insets, (drawing::TextInsets{0, 18288, 27432, 0}));
}

TEST(VmlShapes, AGroupKeepsItsMembersInItsOwnNumbers) {
  // The group spreads 100 by 50 units over 300 by 150 points, so a unit is 3 points. The rectangle
  // at 110, 120 lands at 60 + 10 * 3 = 90 and 30 + 20 * 3 = 90, and its 20 by 10 units become 60
  // by 30 points.
  const auto package = PackageWithVml(
      "<v:group id='_x0000_s1025' style='margin-left:60pt;margin-top:30pt;width:300pt;"
      "height:150pt' coordorigin='100,100' coordsize='100,50'>"
      "<v:rect id='_x0000_s1026' style='position:absolute;left:110;top:120;width:20;height:10'>"
      "<x:ClientData ObjectType='Rect'/></v:rect>"
      "<v:line id='_x0000_s1027' from='100,100' to='200,150' style='position:absolute'/>"
      "</v:group><v:group id='empty'/>");

  for (const auto& file : {package, Resave(package)}) {
    const auto book = Open(file);
    // The group without members is dropped, so only one shape is left at the top level.
    ASSERT_EQ(ShapesOf(*book).size(), 1u);
    const auto members = ShapesOf(*book)[0]->Children();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->transform->rect, InPoints(90, 90, 60, 30));

    const SavedVml vml(Save(*book));
    // Members must be written inside their group only; a second copy at the root would show up
    // here.
    EXPECT_EQ(vml("count(/xml/v:rect | /xml/v:line)"), "0");
    EXPECT_EQ(vml("//v:group/v:rect/@style"),
              "position:absolute;left:110;top:120;width:20;height:10");
    EXPECT_EQ(vml("//v:rect/x:ClientData/@ObjectType"), "Rect");
    EXPECT_EQ(vml("concat(//v:group/v:line/@from, ' ', //v:line/@to)"), "100,100 200,150");
    // Client data is not invented for the group and the line, which had none.
    EXPECT_EQ(vml("count(//v:group/x:ClientData | //v:line/x:ClientData)"), "0");
  }
}

TEST(VmlShapes, TheEndsOfALineThatMovesInAGroupAreInTheGroupsNumbers) {
  const auto book = Open(PackageWithVml(
      "<v:group id='_x0000_s1025' style='margin-left:60pt;margin-top:30pt;width:300pt;"
      "height:150pt' coordorigin='100,100' coordsize='100,50'>"
      "<v:line id='_x0000_s1026' from='100,150' to='200,100' style='position:absolute'/>"
      "<x:ClientData ObjectType='Group'/></v:group>"));
  // Three points to a number of the group.
  ShapesOf(*book)[0]->Children()[0]->transform->rect = InPoints(90, 60, 150, 60);

  const SavedVml vml(Save(*book));
  // The new box is turned back into units: 100 + (90 - 60) / 3 = 110 for the left, 100 + (60 - 30)
  // / 3 = 110 for the top, and 150 / 3 by 60 / 3 for the size. The ends below count from the
  // corner of that box, without a unit.
  EXPECT_EQ(vml("//v:line/@style"),
            "position:absolute;margin-left:110;margin-top:110;width:50;height:20");
  EXPECT_EQ(vml("concat(//v:line/@from, ' ', //v:line/@to)"), "0,20 50,0");
}

TEST(VmlShapes, TheMembersOfAGroupThatIsStretchedKeepTheirNumbers) {
  const auto book = Open(PackageWithVml(
      "<v:group id='_x0000_s1025' style='margin-left:60pt;margin-top:30pt;width:300pt;"
      "height:150pt' coordorigin='100,100' coordsize='100,50'>"
      "<v:rect id='_x0000_s1026' style='left:110;top:120;width:20;height:10'/>"
      "<x:ClientData ObjectType='Group'/></v:group>"));
  auto& group = *ShapesOf(*book)[0];
  // The rectangle is set before the anchor, which is computed from it, so that both describe the
  // same place.
  group.transform->rect = InPoints(60, 30, 600, 150);
  xlsb::SetAnchorBox(group.anchor, group.transform->rect, *host::MeasureSheet(book->Sheet(0)));

  const SavedVml vml(Save(*book));
  EXPECT_THAT(vml("//v:group/@style"), HasSubstr("width:600pt"));
  // A unit is now 6 points wide, so the members stretch with the group while their own numbers
  // stay. The position:absolute was not in the source and is added by the save.
  EXPECT_EQ(vml("//v:group/v:rect/@style"),
            "position:absolute;left:110;top:120;width:20;height:10");
  EXPECT_EQ(vml("//v:group/x:ClientData/@ObjectType"), "Group");
}

TEST(VmlShapes, OfAnOlderFileACameraGetsATwinAndAPlainShapeNone) {
  auto package =
      PackageWithVml(VmlShape(1025, "Rect", "") +
                     VmlShape(1026, "Pict", "<x:FmlaPict>$A$1:$B$2</x:FmlaPict><x:Camera/>",
                              "<v:imagedata o:relid='rId1'/>"));
  package.Add(kVmlPart, PartKind::Image, "xl/media/image1.png", kPng);

  // The second pass reads a file that already has the twin beside the VML shape. The two must be
  // taken as one shape, or the count of VML shapes below would grow.
  const auto saved = Resave(Resave(package));
  const auto drawing = saved.TextOf(saved.Related(kSheetPart, PartKind::Drawing).at(0));
  EXPECT_THAT(drawing, HasSubstr(R"(cellRange="$A$1:$B$2" spid="_x0000_s1026")"));
  EXPECT_THAT(drawing, testing::Not(HasSubstr("_x0000_s1025")));
  const SavedVml vml(saved);
  EXPECT_EQ(vml("count(//v:shape)"), "2");
  EXPECT_EQ(vml("//v:shape[@id='_x0000_s1026']//x:FmlaPict"), "$A$1:$B$2");
}

TEST(VmlShapes, PrefixesMeanNothing) {
  // The link and the record from the fixture stay; only the content of the part is replaced. Shape
  // and client data are known here by namespace alone, through a foreign prefix and a default
  // namespace.
  auto package = PackageWithVml("");
  package.parts[kVmlPart] = BytesOf(
      "<xml xmlns:a='urn:schemas-microsoft-com:vml'><a:shape><ClientData ObjectType='Spin' "
      "xmlns='urn:schemas-microsoft-com:office:excel'><Val>4</Val></ClientData></a:shape></xml>");
  // The query looks for v:shape and x:ClientData by their literal names, so it also shows that the
  // save writes the usual prefixes.
  EXPECT_THAT(SavedVml(Resave(package)).ClientData(1), HasSubstr("Val=4"));
}

TEST(VmlShapes, TextInAnyEncodingIsSavedAsValidUtf8) {
  // Without a declaration, bytes that are not UTF-8 are read as Windows-1252, and the HTML entity
  // nbsp is accepted. A UTF-8 byte order mark wins over a declared utf-16. Characters that XML
  // forbids are dropped, raw or escaped, and a bare ampersand is kept as text. The last entry
  // gives its length of 24 because it holds a zero byte that would otherwise end the string.
  const struct {
    std::string declaration;
    std::string read;
    std::string saved;
  } cases[] = {
      {"", "Gr\xF6\xDF&nbsp;\x80", "Größ\u00A0€"},
      {"<?xml version='1.0' encoding='Shift_JIS'?>", "\x95\x5C", "表"},
      {"<?xml version='1.0' encoding='ISO-8859-1'?>", "\xE9", "é"},
      {"\xEF\xBB\xBF<?xml version='1.0' encoding='utf-16'?>", "é", "é"},
      {"", std::string("a\1&#2;&#0;\0&#xFFFF;b & c", 24), "ab & c"},
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text.saved);
    auto package = PackageWithVml("");
    package.parts[kVmlPart] =
        BytesOf(text.declaration +
                Vml(VmlShape(1025, "Button", "", "<v:textbox>" + text.read + "</v:textbox>",
                             "alt='" + text.read + "'")));
    const SavedVml vml(Resave(package));
    // The text stands in an attribute and in element content, so both ways of decoding are
    // checked.
    EXPECT_EQ(vml("//v:shape/@alt"), text.saved);
    EXPECT_EQ(vml("//v:textbox"), text.saved);
  }
}

TEST(VmlShapes, ASavedPartIsSavedAgainAsItIs) {
  auto package = PackageWithVml("");
  package.parts[kVmlPart] = BytesOf(
      "<xml xmlns:v='urn:schemas-microsoft-com:vml' "
      "xmlns:o='urn:schemas-microsoft-com:office:office' "
      "xmlns:x='urn:schemas-microsoft-com:office:excel' xmlns:m='urn:m'>" +
      VmlShape(1025, "Button", "", "",
               "style='position:absolute;width:90pt;height:40pt' fillcolor='#ffffe1'") +
      "</xml>");
  // The first save may rewrite the hand-written markup. From then on the text has to be stable,
  // byte for byte.
  const auto once = Resave(package);
  const auto twice = Resave(once);
  const auto vml = once.TextOf(SavedVml(once).name);
  // Nothing uses this namespace, but its declaration is kept.
  EXPECT_THAT(vml, HasSubstr("xmlns:m="));
  EXPECT_EQ(twice.TextOf(SavedVml(twice).name), vml);
}

TEST(VmlShapes, ALayoutWithoutItsIdMapIsSavedAgainAsItIs) {
  const auto once = Resave(PackageWithVml("<o:shapelayout v:ext='edit'>\n  \n </o:shapelayout>" +
                                          VmlShape(1025, "Button", "")));
  const auto twice = Resave(once);
  const auto vml = once.TextOf(SavedVml(once).name);
  // Shape numbers come in blocks of 1024, so 1025 belongs to block 1, and the save adds a map that
  // says so. The blank text of the layout is not kept after it.
  EXPECT_THAT(vml, HasSubstr("data=\"1\"/></o:shapelayout>"));
  EXPECT_EQ(twice.TextOf(SavedVml(twice).name), vml);
}

TEST(VmlShapes, ThePartKeepsWhatItsLayoutSaysBesidesItsShapes) {
  const SavedVml vml(Resave(PackageWithVml(
      "<o:shapelayout v:ext='edit'><o:idmap v:ext='edit' data='1'/><o:regrouptable v:ext='edit'>"
      "<o:entry new='1' old='0'/></o:regrouptable></o:shapelayout>" +
      VmlShape(1025, "Button", ""))));
  EXPECT_EQ(vml("count(//o:shapelayout)"), "1");
  // The two values of 1 are joined as text, hence "11".
  EXPECT_EQ(vml("concat(//o:idmap/@data, //o:shapelayout/o:regrouptable/o:entry/@new)"), "11");
}

// Taking off 20 bytes removes the last two end tags and cuts into that of the client data. The
// 5000 groups are never closed either, but the limit on nesting has to be reported before the end
// of the part is found.
TEST(VmlShapes, APartThatIsCutOrNestedWithoutEndFailsTheOpen) {
  auto package = PackageWithVml(VmlShape(1025, "Button", ""));
  package.parts[kVmlPart].resize(package.parts[kVmlPart].size() - 20);
  EXPECT_EQ(ResultOf([&] { Open(package); }), kDamagedPart);

  std::string groups;
  for (int i = 0; i < 5000; ++i) groups += "<v:group>";
  EXPECT_EQ(ResultOf([&] { Open(PackageWithVml(groups)); }), kLimitExceeded);
}

}  // namespace
}  // namespace test
