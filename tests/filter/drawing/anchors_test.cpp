/*
 * Opens packages whose drawing holds one anchor, saves them and compares the drawing's markup, so
 * reader, model and writer are checked together. Anchor and TwoCell build the text that goes in as
 * well as the text expected back. Some tests change the model between opening and saving, to see
 * when a corner is written from the model and when as it was read. Offsets are in EMU, and the
 * expected numbers rest on a standard column of 609600 and a standard row of 190500.
 */
#include "filter/drawing/shape_rect.h"
#include "tests/support/drawing_fixture.h"

namespace test {
namespace {

std::string Anchor(const std::string& tag, const std::string& attributes, const std::string& place,
                   const std::string& clientData = "<xdr:clientData/>") {
  return "<xdr:" + tag + attributes + ">" + place + Sp("Star") + clientData + "</xdr:" + tag + ">";
}

std::string TwoCell(const std::string& editAs, const std::string& from, const std::string& to) {
  return Anchor("twoCellAnchor", editAs.empty() ? "" : " editAs=\"" + editAs + '"', from + to);
}

TEST(Anchors, KeepTheirPlaceOverTwoSavesAndAreMendedOnTheFirst) {
  const auto b2 = Marker("from", "1", "10", "1", "20");
  const auto oneCell = Anchor("oneCellAnchor", "", b2 + R"(<xdr:ext cx="1234567" cy="765432"/>)");
  // The offset 700000 is more than the 609600 of its column, yet it is kept, and a height of 0
  // stays 0.
  const auto beyondItsCell =
      Anchor("oneCellAnchor", "",
             Marker("from", "1", "700000", "1", "0") + R"(<xdr:ext cx="50" cy="0"/>)");
  const auto wide =
      TwoCell("", Marker("from", "0", "-5", "0", "0"), Marker("to", "3", "5000000000", "4", "0"));
  const auto wider = TwoCell("oneCell", b2, Marker("to", "2", "800100", "2", "0"));
  const auto fixed = TwoCell("absolute", Marker("from", "1", "-5", "1", "0"),
                             Marker("to", "2", "999999", "2", "0"));
  const auto moves = TwoCell("oneCell", b2, Marker("to", "2", "-5", "2", "999999"));
  const struct {
    const char* what;
    std::string read;
    // Differs from what was read where a value is mended: -1 becomes 0, 12abc becomes 12, an empty
    // or nan value becomes 0, column 99999 stops at 16383, row 4294967295 at 1048575 and 1e99 at
    // 27273042316900. A twoCellAnchor without a second corner gets one equal to its first.
    std::string written;
  } cases[] = {
      {"one cell", oneCell, oneCell},
      {"one cell, with an offset beyond the cell", beyondItsCell, beyondItsCell},
      {"offsets are not cut to 32 bits", wide, wide},
      {"absolute",
       Anchor("absoluteAnchor", "",
              R"(<xdr:pos x="609601" y="2000"/><xdr:ext cx="609600" cy="381000.9"/>)"),
       Anchor("absoluteAnchor", "",
              R"(<xdr:pos x="609601" y="2000"/><xdr:ext cx="609600" cy="381000"/>)")},
      {"a fixed shape's offsets beyond its cells", fixed, fixed},
      {"and the far corner of one that moves", moves, moves},
      {"but not an offset that fits the cell on another screen", wider, wider},
      {"reversed, and an unknown editAs", TwoCell("ONECELL", b2, Marker("to", "0", "50", "1", "5")),
       TwoCell("", b2, Marker("to", "0", "50", "1", "5"))},
      {"off the grid and malformed",
       TwoCell("", Marker("from", "-1", "12abc", "", "nan"),
               Marker("to", "99999", "0", "4294967295", "1e99")),
       TwoCell("", Marker("from", "0", "12", "0", "0"),
               Marker("to", "16383", "0", "1048575", "27273042316900"))},
      {"client data",
       Anchor("twoCellAnchor", "", b2,
              R"(<xdr:clientData fLocksWithSheet="TRUE" fPrintsWithSheet="on"/>)"),
       Anchor("twoCellAnchor", "", b2 + Marker("to", "1", "10", "1", "20"),
              R"(<xdr:clientData fPrintsWithSheet="on" fLocksWithSheet="0"/>)")},
  };
  for (const auto& [what, read, written] : cases) {
    SCOPED_TRACE(what);
    const auto once = Resave(WithDrawing(read));
    // The closing tag of the root is part of the expected end, so nothing may follow the anchor.
    EXPECT_THAT(once.TextOf(kDrawingPart), testing::EndsWith(written + "</xdr:wsDr>"));
    EXPECT_EQ(Resave(once).TextOf(kDrawingPart), once.TextOf(kDrawingPart));
  }
}

TEST(Anchors, ASizeReachesBeyondTheLastColumnThatIsShown) {
  constexpr u16 kHidden = 1;
  WorkbookFixture workbook;
  // Hides the columns from index 2 to the last. The anchor at column 1 then has 609600 - 10 =
  // 609590 EMU of shown width for a size of 5000000, and the one at column 5 has none, but the
  // size must come back whole.
  workbook.sheets[0].before = {{BrtBeginColInfos},
                               Record{BrtColInfo}.U32(2).U32(16383).U32(0).U32(0).U16(kHidden),
                               {BrtEndColInfos}};
  for (const auto* column : {"1", "5"}) {
    const auto anchor =
        Anchor("oneCellAnchor", "",
               Marker("from", column, "10", "1", "0") + R"(<xdr:ext cx="5000000" cy="10"/>)");
    EXPECT_THAT(Resave(WithDrawing(anchor, workbook)).TextOf(kDrawingPart), HasSubstr(anchor));
  }
}

TEST(Anchors, AChangeInTheHostIsSaved) {
  const auto book = Open(WithDrawing(Anchored(Sp("Star"))));
  auto& anchor = ShapesOf(*book)[0]->anchor;
  anchor.to = {{5, 100}, {6, 200}};
  anchor.placement = drawing::Placement::Move;
  anchor.printsWithSheet = false;

  const auto saved = Save(*book);
  EXPECT_THAT(
      saved.TextOf(kDrawingPart),
      HasSubstr(Anchor("twoCellAnchor", R"( editAs="oneCell")",
                       Marker("from", "1", "0", "1", "0") + Marker("to", "5", "100", "6", "200"),
                       R"(<xdr:clientData fPrintsWithSheet="0"/>)")));
  EXPECT_EQ(FirstOf(saved.RecordsOf(kSheetPart), BrtDrawing), Record{BrtDrawing}.Text(u"rId1"));
}

TEST(Anchors, ASecondCornerBeforeTheFirstStaysUntilTheShapeMoves) {
  // A picture of no width whose second corner lies left of its first, as a real file has it.
  const auto from = Marker("from", "5", "1285875", "0", "228600");
  const auto to = Marker("to", "5", "742950", "0", "857250");
  const auto book = Open(WithDrawing(TwoCell("", from, to)));
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart), HasSubstr(from + to));

  auto& anchor = ShapesOf(*book)[0]->anchor;
  // In the model the second corner's column offset is raised from 742950 to the first corner's
  // 1285875, so the width is 0 and not negative. The save above still wrote 742950, because the
  // anchor had not changed since it was read.
  EXPECT_EQ(anchor.to, (drawing::AnchorPoint{{5, 1285875}, {0, 857250}}));
  anchor.from.row = {1, 0};
  anchor.to.row = {2, 0};
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart), HasSubstr(Marker("from", "5", "1285875", "1", "0") +
                                                          Marker("to", "5", "1285875", "2", "0")));
}

TEST(Anchors, AnAbsoluteAnchorThatNowMovesWithItsCellsHasTwo) {
  const auto book = Open(
      WithDrawing(Anchor("absoluteAnchor", "",
                         R"(<xdr:pos x="609601" y="2000"/><xdr:ext cx="609600" cy="381000"/>)")));
  // The left edge 609601 is one column and 1, the right edge 609601 + 609600 = 1219201 is two
  // columns and 1, and the bottom 2000 + 381000 = 383000 is two rows and 2000.
  ShapesOf(*book)[0]->anchor.placement = drawing::Placement::MoveAndSize;
  EXPECT_THAT(Save(*book).TextOf(kDrawingPart),
              HasSubstr(TwoCell("", Marker("from", "1", "1", "0", "2000"),
                                Marker("to", "2", "1", "2", "2000"))));
}

TEST(Anchors, AChildIsMappedThroughEveryGroup) {
  const auto book = Open(WithDrawing(Anchored(Group(Group(Sp("Star"))))));
  auto& star = *ShapesOf(*book)[0]->Children()[0]->Children()[0];
  // The width 25400 is halved twice to 6350, which is 10 twips of 635 EMU, from 24 to 34. The
  // height 635 stays one twip, from 41 to 42.
  star.transform = {.rect = {26670, 1000, 25400, 635}};

  // Each group halves widths; neither scales heights, for its child frame has none.
  EXPECT_EQ(xlsb::GetShapeRectTwips(star), (xlsb::TwipsRect{24, 41, 34, 42}));
}

}  // namespace
}  // namespace test
