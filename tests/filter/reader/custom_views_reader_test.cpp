/*
 * Builds the records of custom views on one sheet, opens them in a book that lists a single view
 * and checks what the book holds and what it saves. BeginView, Margins and Page make single
 * records, BlockOf closes a view and its list around them, and SavedBlock cuts the saved list out
 * of the sheet. A book can be saved more than once, so some tests add a changed view after the
 * first check and save again. Most tests also guard the border between a view's settings and those
 * of the sheet around it.
 */
#include <gmock/gmock.h>

#include "sdk/custom_sheet_views.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

// The first byte of a view's GUID; the other 15 are 0. OpenWith lists kListed in the book, and a
// view read with kUnlisted is skipped, though the host may add one.
constexpr u8 kListed = 1;
constexpr u8 kUnlisted = 2;

// After the GUID come the sheet's id, the zoom 75 and the grid's colour 64. The shown cells are
// the one cell given.
Record BeginView(u8 guid, u32 flags, u32 row = 0, u32 column = 0) {
  auto view = Record{BrtBeginUserShView}.U8(guid).Zeros(15).U32(1).U32(75).U32(64);
  return view.U32(flags).Rfx(row, row, column, column);
}

Record Margins(double size) {
  Record margins{BrtMargins};
  for (int side = 0; side < 6; ++side) margins.F64(size);
  return margins;
}

Record Page(u32 verticalResolution) {
  auto page = Record{BrtPageSetup}.U32(9).U32(80).U32(200).U32(verticalResolution);
  return page.U32(1).U32(1).U32(1).U32(1).U16(2).NoText();
}

// Adds the end of the view as well as that of the list, so the argument is a begin record with its
// content and no end.
Records BlockOf(const Records& view) {
  return Records{{BrtBeginUserShViews}} + view + Records{{BrtEndUserShView}, {BrtEndUserShViews}};
}

/// The book lists one view, which includes print and filter settings.
std::unique_ptr<host::Book> OpenWith(const Records& records) {
  auto listed = Record{BrtUserBookView}.Zeros(16).U32(1).U32(600).U8(kListed).Zeros(15);
  listed.U16(0).U32(0x1800).Text(u"Mine");
  return Open(MakePackage({.sheets = {{.after = records}}, .afterSheets = {listed}}));
}

Records SavedBlock(host::Book& book) {
  return Block(Save(book).RecordsOf(kSheetPart), BrtBeginUserShViews, BrtEndUserShViews);
}

TEST(CustomSheetViews, KeepTheirOwnPanesSelectionAndPrintSettings) {
  const auto block = BlockOf({
      BeginView(kListed, 0x2868'2558, 5, 2),
      Record{BrtPane}.F64(900.5).F64(0).U32(0).U32(4).U32(1).U8(0),
      Record{BrtSel}.U32(1).U32(3).U32(4).U32(0).U32(1).Rfx(3, 3, 4, 4),
      Record{BrtBeginRwBrk}.U32(1).U32(1),
      Record{BrtBrk}.U32(20).U32(0).U32(kLastColumn).U32(1).U32(0),
      {BrtEndRwBrk},
      Margins(0.25),
      Record{BrtPrintOptions}.U16(5),
      Page(600),
      Record{BrtBeginHeaderFooter}.U16(0x0C).Text(u"&CMine").Raw(Bytes(20, 0xFF)),
      {BrtEndHeaderFooter},
  });
  // The margins of 2 stand after the block and belong to the sheet, while the view has 0.25.
  const auto book = OpenWith(block + Records{Margins(2)});

  const auto& custom = book->Sheet(0).Get<ICustomSheetViews>().All().front();
  // The 75 from BeginView is the zoom of the page layout here, and the other zooms keep their
  // defaults.
  EXPECT_EQ(custom.view.zooms, ViewZooms{.pageLayout = 75});
  EXPECT_TRUE(custom.hasHiddenRows && custom.print->fitToPages && !custom.view.showGridlines);
  const auto& ofSheet = book->Sheet(0).Get<IPageSetup>().Settings();
  EXPECT_EQ(ofSheet.margins.left, 2);
  // The view has both a page setup and a row break; neither may leak into the sheet.
  EXPECT_TRUE(!ofSheet.page && ofSheet.rowBreaks.empty());
  EXPECT_EQ(SavedBlock(*book), block);
}

TEST(CustomSheetViews, KeepTheFractionOfAFrozenSplitAndTheSelectionOfEachPane) {
  const auto selection = [](u32 pane, u32 row) {
    return Record{BrtSel}.U32(pane).U32(row).U32(0).U32(0).U32(1).Rfx(row, row, 0, 0);
  };
  // The bottom-right pane is the active one, and its selection stands between the others.
  const Records panes = {Record{BrtPane}.F64(2).F64(1.342).U32(1).U32(2).U32(0).U8(1),
                         selection(3, 0), selection(1, 2), selection(0, 7), selection(2, 5)};
  const auto saved = SavedBlock(*OpenWith(BlockOf(Records{BeginView(kListed, 0)} + panes)));
  // The selections must keep the order 3, 1, 0, 2 and not be sorted by pane.
  EXPECT_EQ(AllOf(saved, BrtPane) + AllOf(saved, BrtSel), panes);

  // A split that is not frozen lies in twips, which a wide window has more of than columns.
  const auto wide = Record{BrtPane}.F64(20000).F64(0).U32(0).U32(9).U32(1).U8(0);
  EXPECT_EQ(FirstOf(SavedBlock(*OpenWith(BlockOf({BeginView(kListed, 0), wide}))), BrtPane), wide);
}

TEST(CustomSheetViews, FillInTheirCellsButAddNoPrintRecordsTheyHadNot) {
  // The view prints centred and with gridlines, which only its own flags say.
  constexpr u32 kShowHeadings = 0x08;
  constexpr u32 kCentredWithGridlines = 0x2C0;
  const auto view = BeginView(kListed, kShowHeadings | kCentredWithGridlines, 2000000, 20000);
  // The cell at row 2000000 and column 20000 is off the grid and is saved as the last row and
  // column. The view has a page setup but no margins or print options, and none may be added.
  const auto book = OpenWith(BlockOf({view, Page(200)}));
  const auto& print = book->Sheet(0).Get<ICustomSheetViews>().All().front().print;
  ASSERT_TRUE(print);
  EXPECT_TRUE(print->options.centreVertically && print->options.gridlines);
  const auto saved = SavedBlock(*book);
  EXPECT_EQ(
      saved,
      BlockOf({BeginView(kListed, kShowHeadings | kCentredWithGridlines, kLastRow, kLastColumn),
               Page(200)}));

  // Margins that are no longer the defaults are written all the same.
  auto moved = book->Sheet(0).Get<ICustomSheetViews>().All().front();
  // The copy needs a GUID of its own to stand beside the first view.
  moved.guid = GUID{.data1 = kUnlisted};
  // The print settings are shared and const, so they are copied, changed and put behind a new
  // pointer.
  auto movedPrint = *moved.print;
  movedPrint.margins.left = 2;
  moved.print = std::make_shared<const PrintSettings>(std::move(movedPrint));
  book->Sheet(0).Get<ICustomSheetViews>().Add(std::move(moved));
  // One and not two: the first view still goes without margins.
  EXPECT_EQ(AllOf(SavedBlock(*book), BrtMargins).size(), 1u);
}

TEST(CustomSheetViews, KeepTheirPrintFlagsWhereTheirPrintOptionsSayOtherwise) {
  // The view's flags print centred vertically and with gridlines, its print options centred
  // horizontally only.
  const auto block =
      BlockOf({BeginView(kListed, 0x0280), Margins(0.5), Record{BrtPrintOptions}.U16(1)});
  const auto book = OpenWith(block);
  EXPECT_EQ(SavedBlock(*book), block);

  // Options that the host changes stand in both.
  auto changed = book->Sheet(0).Get<ICustomSheetViews>().All().front();
  changed.guid = GUID{.data1 = kUnlisted};
  auto changedPrint = *changed.print;
  changedPrint.options.centreHorizontally = false;
  changedPrint.options.headings = true;
  changed.print = std::make_shared<const PrintSettings>(std::move(changedPrint));
  book->Sheet(0).Get<ICustomSheetViews>().Add(std::move(changed));
  const auto saved = SavedBlock(*book);
  // The flags 0x0280 gain 0x0100 for the headings.
  EXPECT_EQ(AllOf(saved, BrtBeginUserShView)[1], BeginView(kUnlisted, 0x0380));
  // The options go from 1 to 4: centred horizontally is cleared and headings set. Vertical
  // centring and gridlines, which the flags alone gave, stay out of them.
  EXPECT_EQ(AllOf(saved, BrtPrintOptions)[1], Record{BrtPrintOptions}.U16(4));
}

TEST(CustomSheetViews, KeepTheirFlagsAndShownCellsAndLeaveOutTextsTheyHadNot) {
  // Bits 12, 18 and 24 have no member, the cells shown run from C6 to M41, and the sheet's id is
  // not the one that the book gives it; the zoom's and the colour's words are filled above them.
  auto view =
      Record{BrtBeginUserShView}.U8(kListed).Zeros(15).U32(5).U32(0x0001'004B).U32(0x8001'0040);
  // The low halves of the two words above are still 75 and 64. These flags are bits 24, 18, 12 and
  // 3.
  view.U32(0x0104'1008).Rfx(5, 40, 2, 12);
  const auto block = BlockOf({view, Margins(0.25), Record{BrtPrintOptions}.U16(0x10), Page(600)});
  const auto book = OpenWith(block);
  EXPECT_EQ(book->Sheet(0).Get<ICustomSheetViews>().All().front().view.topLeft,
            (CellAddress{5, 2}));
  EXPECT_EQ(SavedBlock(*book), block);
}

TEST(CustomSheetViews, KeepTheColourOfTheSystemsWindowsForTheirGrid) {
  // The usual colour here is 64, or 0x40; 0x4A must not be turned into it.
  auto view = Record{BrtBeginUserShView}.U8(kListed).Zeros(15).U32(1).U32(75).U32(0x4A);
  view.U32(0).Rfx(0, 0, 0, 0);
  EXPECT_EQ(FirstOf(SavedBlock(*OpenWith(BlockOf({view}))), BrtBeginUserShView), view);
}

TEST(CustomSheetViews, KeepTheirOwnFilterApartFromTheSheets) {
  const Records ofSheet = {Record{BrtBeginAFilter}.Rfx(0, 9, 0, 1), {BrtEndAFilter}};
  const Records ofView = {Record{BrtBeginAFilter}.Rfx(2, 5, 1, 1),
                          Record{BrtBeginFilterColumn}.U32(0).U16(1),
                          {BrtEndFilterColumn},
                          {BrtEndAFilter}};
  const auto book = OpenWith(BlockOf(Records{BeginView(kListed, 0)} + ofView) + ofSheet);
  const auto saved = Save(*book).RecordsOf(kSheetPart);
  // The first filter in the saved sheet is the sheet's, although it was stored after the view's.
  EXPECT_EQ(Block(saved, BrtBeginAFilter, BrtEndAFilter), ofSheet);
  EXPECT_EQ(Block(SavedBlock(*book), BrtBeginAFilter, BrtEndAFilter), ofView);
}

TEST(CustomSheetViews, ThatAreSkippedLeaveTheSheetAloneAndItsEndInPlace) {
  // An unlisted view, a listed one whose record ends after the GUID, a list without its end
  // records, and a list of another kind that is not closed either. Each holds a page setup that
  // the sheet must not take over.
  const Records cases[] = {
      BlockOf({BeginView(kUnlisted, 0), Page(600)}),
      BlockOf({Record{BrtBeginUserShView}.U8(kListed).Zeros(15), Page(600)}),
      {{BrtBeginUserShViews}, BeginView(kUnlisted, 0), Page(600)},
      {{BrtBeginUserCsViews}, Page(600)},
  };
  for (const auto& records : cases) {
    const auto book = OpenWith(records);
    EXPECT_TRUE(book->Sheet(0).Get<ICustomSheetViews>().All().empty());
    EXPECT_FALSE(book->Sheet(0).Get<IPageSetup>().Settings().page);
  }
}

}  // namespace
}  // namespace test
