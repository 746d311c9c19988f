#include <gmock/gmock.h>

#include "platform/text.h"
#include "sdk/auto_filter.h"
#include "sdk/book_settings.h"
#include "sdk/cells.h"
#include "sdk/hyperlinks.h"
#include "sdk/sheet_properties.h"
#include "sdk/sheet_views.h"
#include "sdk/validations.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

constexpr u16 kUsualFlags = 0x039C;
constexpr u8 kFrozen = 3;

Record View(u16 flags = kUsualFlags, u32 mode = 0, std::array<u16, 4> zooms = {100}, u32 icv = 64,
            u32 window = 0) {
  auto view = Record{BrtBeginWsView}.U16(flags).U32(mode).U32(7).U32(2).U32(icv);
  for (const auto zoom : zooms) view.U16(zoom);
  return view.U32(window);
}

Record Panes(double width, double height, u32 active, u8 flags) {
  return Record{BrtPane}.F64(width).F64(height).U32(3).U32(2).U32(active).U8(flags);
}

Record Selection(u32 pane, u32 row, u32 column) {
  return Record{BrtSel}.U32(pane).U32(row).U32(column).U32(0).U32(1).Rfx(row, row, column, column);
}

Package PackageWithView(const Records& view) {
  const auto block = Records{{BrtBeginWsViews}} + view + Records{{BrtEndWsView}, {BrtEndWsViews}};
  return MakePackage({.sheets = {{.before = block}}});
}

/// The saved view, without the records that end it.
Records Saved(const Records& view) {
  const auto sheet = Resave(PackageWithView(view)).RecordsOf(kSheetPart);
  auto saved = Block(sheet, BrtBeginWsView, BrtEndWsView);
  saved.pop_back();
  return saved;
}

Package PackageWithChartSheet(const Records& records) {
  auto package = MakePackage();
  package.links[kWorkbookPart].front().type =
      ToUtf8(PartTypeOf(PartKind::ChartSheet).relationshipType);
  package.Set(kSheetPart, Records{{BrtBeginSheet}} + records + Records{{BrtEndSheet}});
  return package;
}

TEST(SheetViews, KeepsTheZoomOfEachMode) {
  const auto book = Open(PackageWithView({View(0x05C2, 1, {60, 85, 0, 0}, 10)}));
  const auto& view = book->Sheet(0).Get<ISheetViews>().All().front();
  EXPECT_EQ(view.zooms, (ViewZooms{.normal = 85, .pageBreakPreview = 60}));
  EXPECT_FALSE(view.rightToLeft || view.windowProtected);
  EXPECT_TRUE(view.showFormulas && view.tabSelected && !view.showGridlines && !view.showWhiteSpace);

  // The zooms of the other modes come back as the file remembers them, 0 for none or as 100;
  // also the window's protection and right-to-left (bits 0 and 5).
  const std::pair<Record, Record> cases[] = {
      {View(0x05C2, 1, {60, 85, 0, 0}, 10), View(0x05C2, 1, {60, 85, 0, 0}, 10)},
      {View(kUsualFlags, 2, {70, 0, 60, 0}), View(kUsualFlags, 2, {70, 0, 60, 0})},
      {View(kUsualFlags | 0x21, 0, {85, 100, 0, 50}),
       View(kUsualFlags | 0x21, 0, {85, 100, 0, 50})},
      {View(kUsualFlags, 1, {60, 100, 0, 100}), View(kUsualFlags, 1, {60, 100, 0, 100})},
      // A view type that names none; the colour of dialogs' text, which stands for the default.
      {View(0x019C, 9, {0, 0, 0, 0}, 72), View(0x019C, 0, {100}, 72)},
      // Bits above those of the settings, as a file had them.
      {View(kUsualFlags | 0xF800), View(kUsualFlags | 0xF800)},
      // The bytes after the grid's colour, which nothing uses.
      {View(kUsualFlags, 0, {100}, 0x80010040), View(kUsualFlags, 0, {100}, 0x80010040)},
      // The number of the book's window that the view is for.
      {View(kUsualFlags, 0, {100}, 64, 2), View(kUsualFlags, 0, {100}, 64, 2)},
      // A grid in a colour of the system's windows, beyond the palette, and a colour index that
      // the flag of the default colour overrules.
      {View(0x019C, 0, {100}, 0x4A), View(0x019C, 0, {100}, 0x4A)},
      {View(kUsualFlags, 0, {100}, 0), View(kUsualFlags, 0, {100}, 0)},
      {View(0x019C, 0, {100}, 64), View(0x019C, 0, {100}, 64)},
  };
  for (const auto& [stored, saved] : cases) EXPECT_EQ(Saved({stored}).front(), saved);
}

TEST(SheetViews, KeepsThePanesAndTheSelectionOfEach) {
  const std::pair<Records, Records> cases[] = {
      {{}, {Selection(3, 0, 0)}},
      {{Panes(2, 3, 0, kFrozen), Selection(3, 1, 1), Selection(1, 0, 5), Selection(0, 9, 9)},
       {Panes(2, 3, 0, kFrozen), Selection(3, 1, 1), Selection(1, 0, 5), Selection(0, 9, 9)}},
      {{Panes(2, 3, 2, 0), Selection(3, 1, 1), Selection(2, 7, 0), Selection(0, 9, 9)},
       {Panes(2, 3, 2, 0), Selection(3, 1, 1), Selection(2, 7, 0), Selection(0, 9, 9)}},
      {{Panes(2, 3, 1, kFrozen), Selection(1, 0, 5)},
       {Panes(2, 0, 1, kFrozen), Selection(1, 0, 5)}},
      {{Panes(1500.5, -4, 3, 0), Selection(3, 1, 1)}, {Panes(1500.5, 0, 3, 0), Selection(3, 1, 1)}},
      // A frozen split that Excel stores with a fraction of a row.
      {{Panes(0, 1.342, 2, kFrozen), Selection(2, 1, 0)},
       {Panes(0, 1.342, 2, kFrozen), Selection(2, 1, 0)}},
      {{Panes(2, 3, 9, kFrozen)}, {Panes(2, 3, 3, 0), Selection(3, 0, 0)}},
      {{Panes(2, 3, 0, kFrozen | 0xF0), Selection(0, 9, 9)},
       {Panes(2, 3, 0, kFrozen | 0xF0), Selection(0, 9, 9)}},
      {{Panes(0, 0, 2, 0), Selection(3, 4, 4)}, {Panes(0, 0, 2, 0), Selection(2, 4, 4)}},
  };
  for (const auto& [stored, saved] : cases) {
    EXPECT_EQ(Saved(Records{View()} + stored), Records{View()} + saved);
  }

  const auto book = Open(PackageWithView({View(), Panes(2, 3, 0, kFrozen), Selection(3, 1, 1),
                                          Selection(0, 9, 9), Selection(1, 0, 5)}));
  const auto& view = book->Sheet(0).Get<ISheetViews>().All().front();
  EXPECT_EQ(view.selection.activeCell, (CellAddress{9, 9}));
  EXPECT_THAT(view.otherSelections,
              testing::ElementsAre(testing::Field(&PaneSelection::pane, Pane::TopLeft),
                                   testing::Field(&PaneSelection::pane, Pane::TopRight)));
}

TEST(SheetViews, PutsTheActiveCellInsideTheSelection) {
  const auto selection = [](u32 row, u32 column, u32 activeRange, u32 count) {
    auto record = Record{BrtSel}.U32(3).U32(row).U32(column).U32(activeRange).U32(count);
    return record.Rfx(0, 1, 0, 1).Rfx(4, 5, 6, 7);
  };
  EXPECT_EQ(Saved({View(), selection(5, 7, 0, 99)}).back(), selection(5, 7, 1, 2));
  EXPECT_EQ(Saved({View(), selection(9, 9, 1, 2)}).back(), selection(4, 6, 0, 2));

  EXPECT_EQ(Saved({View(), Selection(3, 5, kColumnCount)}).back(), Selection(3, 0, 0));
}

// A view saved without a selection opens with its first cell selected, and saves that again; so
// a selection that holds no cells, or whose one range is cut short, is none.
TEST(SheetViews, ASelectionOfNoCellsIsNone) {
  const auto none = Record{BrtSel}.U32(3).U32(4).U32(4).U32(0).U32(0);
  auto cut = Selection(3, 4, 4);
  cut.body.pop_back();
  for (const auto& damaged : {none, cut}) {
    EXPECT_EQ(Saved({View(), damaged}), (Records{View(), Selection(3, 0, 0)}));
    EXPECT_EQ(Saved({View(), Panes(2, 3, 0, kFrozen), damaged, Selection(0, 9, 9)}),
              (Records{View(), Panes(2, 3, 0, kFrozen), Selection(0, 9, 9)}));
  }
}

TEST(SheetViews, SavesOnlyTheViewsThatHaveAWindow) {
  const auto saved = Resave(PackageWithView({View(), {BrtEndWsView}, View(0)}));
  EXPECT_EQ(AllOf(saved.RecordsOf(kSheetPart), BrtBeginWsView), Records{View()});
}

TEST(SheetViews, CarriesAChartSheetsSettingsToItsWorksheet) {
  const auto saved =
      Resave(PackageWithChartSheet({
                 Record{BrtCsProp}.U16(1).Raw("05 00 00 00 11 22 33 ff").Text(u"Chart1"),
                 Record{BrtBeginCsView}.U16(1).U32(120).U32(0),
                 {BrtEndCsView},
             }))
          .RecordsOf(kSheetPart);
  EXPECT_EQ(
      FirstOf(saved, BrtWsProp),
      Record{BrtWsProp}.Raw("c9 04 02 05 00 00 00 11 22 33 ff").I32(-1).I32(-1).Text(u"Chart1"));
  EXPECT_EQ(FirstOf(saved, BrtBeginWsView).body,
            Hex("d003 00000000 00000000 00000000 40000000 7800 7800 0000 0000 00000000"));

  EXPECT_EQ(Open(PackageWithChartSheet({}))->Sheet(0).Get<ISheetViews>().All().size(), 1u);
}

TEST(SheetProperties, KeepsFlagsTabColourAndCodeName) {
  const auto properties =
      Record{BrtWsProp}.Raw("68 01 03 05 00 00 00 11 22 33 ff").I32(-1).I32(-1).Text(u"Orders");
  const auto book = Open(MakePackage(
      {.sheets = {{.before = {properties}, .after = {Record{BrtSheetCalcProp}.U8(1)}}}}));
  const auto& read = book->Sheet(0).Get<ISheetProperties>().Properties();
  EXPECT_TRUE(read.applyStyles && read.summaryRowsBelow && !read.summaryColumnsRight);
  EXPECT_EQ(read.tabColor, XlsbColor::Rgb(0x112233));
  EXPECT_EQ(book->Sheet(0).CodeName(), u"Orders");
  EXPECT_EQ(read.fullCalculationOnLoad, true);
  EXPECT_EQ(FirstOf(Save(*book).RecordsOf(kSheetPart), BrtWsProp), properties);
}

TEST(SheetProperties, KeepACodeNameAbsentRatherThanEmptyWhileTheSheetHasNone) {
  const auto properties = [](bool absent) {
    auto record = Record{BrtWsProp}.Raw("c9 04 02 00 00 00 00 00 00 00 00").I32(-1).I32(-1);
    return absent ? record.NoText() : record.Text(u"Orders");
  };
  const auto book = Open(MakePackage({.sheets = {{.before = {properties(true)}}}}));
  EXPECT_EQ(FirstOf(Save(*book).RecordsOf(kSheetPart), BrtWsProp), properties(true));
  book->Sheet(0).SetCodeName(u"Orders");
  EXPECT_EQ(FirstOf(Save(*book).RecordsOf(kSheetPart), BrtWsProp), properties(false));
}

TEST(SheetProperties, TabColourKeepsTheBytesOfItsFile) {
  // A theme colour with the red, green and blue that Excel rounded, an RGB colour with the index
  // byte that Excel gives it, and the palette's colours of the system's text and background.
  for (const char* color : {"07 04 cc4c b8cce4ff", "05 ff 0000 ffc000ff", "03 40 0000 00000000",
                            "03 41 0000 00000000"}) {
    const auto properties = Record{BrtWsProp}.Raw("c9 04 02").Raw(color).I32(-1).I32(-1).Text(u"");
    const auto saved = Resave(MakePackage({.sheets = {{.before = {properties}}}}));
    EXPECT_EQ(FirstOf(saved.RecordsOf(kSheetPart), BrtWsProp), properties) << color;
  }
}

TEST(SheetProperties, KeepsTheFlagsThatNoMemberStandsFor) {
  // Windows scroll in step from B6, formulas follow the older rules, neither the publish flag nor
  // that of conditional formats is set, and bit 1 has no meaning.
  const auto properties =
      Record{BrtWsProp}.Raw("c3 f0 00 05 00 00 00 11 22 33 ff").I32(5).I32(1).Text(u"");
  const auto book = Open(MakePackage({.sheets = {{.before = {properties}}}}));
  const auto& read = book->Sheet(0).Get<ISheetProperties>().Properties();
  EXPECT_TRUE(read.syncHorizontal && read.syncVertical && read.transitionEvaluation &&
              read.transitionEntry);
  EXPECT_EQ(std::pair(read.syncRow, read.syncColumn), std::pair(5, 1));
  EXPECT_EQ(FirstOf(Save(*book).RecordsOf(kSheetPart), BrtWsProp), properties);
}

TEST(SheetProperties, KeepWhichSheetsCalculateOnLoadAndTheSheetsUid) {
  const auto uid = [](u8 first, const char* version = "0100 00100080") {
    return Records{{BrtACBegin, Hex(version)}, Record{BrtUid}.U8(first).Zeros(15), {BrtACEnd}};
  };
  // As Excel writes that of a view.
  const auto viewUid = [&](u8 first) { return uid(first, "0100 02100080"); };
  // The second sheet's only uid is that of its filter.
  const auto filter = Records{Record{BrtBeginAFilter}.Rfx(0, 9, 0, 1), {BrtEndAFilter}};
  const auto margins = Record{BrtMargins}.F64(0.7).F64(0.7).F64(0.75).F64(0.75).F64(0.3).F64(0.3);
  const auto saved =
      Resave(MakePackage({.sheets = {
                              {.after = Records{Record{BrtSheetCalcProp}.U8(1), margins} + uid(7)},
                              {.name = u"Sheet2",
                               .before = Records{{BrtBeginWsViews}} + viewUid(5) +
                                         Records{View(), {BrtEndWsView}, {BrtEndWsViews}},
                               .after = uid(9) + filter},
                          }}));
  const auto first = saved.RecordsOf(SheetPartName(1));
  EXPECT_THAT(AllOf(first, BrtSheetCalcProp), testing::ElementsAre(Record{BrtSheetCalcProp}.U8(1)));
  const auto end = Block(first, BrtMargins, BrtEndSheet);
  EXPECT_EQ(end, Records{margins} + uid(7) + Records{{BrtEndSheet}});

  const auto second = saved.RecordsOf(SheetPartName(2));
  EXPECT_THAT(AllOf(second, BrtSheetCalcProp), testing::ElementsAre());
  // A view's uid stands before it.
  EXPECT_EQ(Block(second, BrtBeginWsViews, BrtBeginWsView),
            Records{{BrtBeginWsViews}} + viewUid(5) + Records{View()});
  EXPECT_NE(second.at(second.size() - 2), uid(9)[2]);
}

TEST(SheetProperties, KeepTheUidsOfFiltersValidationsAndLinks) {
  const auto uid = [](u8 first) {
    return Records{
        {BrtACBegin, Hex("0100 00100080")}, Record{BrtUid}.U8(first).Zeros(15), {BrtACEnd}};
  };
  const auto filter = Records{Record{BrtBeginAFilter}.Rfx(0, 9, 0, 1), {BrtEndAFilter}};
  auto validation = Record{BrtDVal}.U32(0).U32(1).Rfx(0, 9, 1, 1);
  validation.NoText().NoText().NoText().NoText().Formula({}).Formula({});
  const auto link = Record{BrtHLink}.Rfx(1, 1, 1, 1).Text({}).Text(u"Sheet1!A1").Text({}).Text({});
  const auto book = Open(PackageWithSheetRecords(
      uid(1) + filter + Records{Record{BrtBeginDVals}.Zeros(14).U32(1)} + uid(2) +
      Records{validation, {BrtEndDVals}} + uid(3) + Records{link}));
  const auto& sheet = book->Sheet(0);
  const auto first = [](const std::optional<GUID>& uid) { return uid ? uid->data1 : 0; };
  EXPECT_EQ(first(sheet.Get<ISheetAutoFilter>().Filter()->uid), 1u);
  EXPECT_EQ(first(sheet.Get<IValidations>().All().front().uid), 2u);
  EXPECT_EQ(first(sheet.Get<IHyperlinks>().CellLinks().front().uid), 3u);
  // None is taken for the sheet's own.
  EXPECT_FALSE(sheet.Get<ISheetProperties>().Properties().uid);

  const auto saved = Save(*book).RecordsOf(kSheetPart);
  // Each uid stands just before what it belongs to.
  const std::pair<u16, u8> owners[] = {{BrtBeginAFilter, 1}, {BrtDVal, 2}, {BrtHLink, 3}};
  for (const auto& [type, number] : owners) {
    const auto at = std::ranges::find(saved, type, &Record::type);
    ASSERT_NE(at, saved.end());
    ASSERT_GE(at - saved.begin(), 3);
    EXPECT_EQ(Records(at - 3, at), uid(number)) << type;
  }
}

TEST(SheetProperties, KeepTheLastConsolidationOfDataIntoTheSheet) {
  // As Excel wrote it, with one source: rows 2 to 9 of Sheet1.
  const auto source = [](WStrView book) {
    return Record{BrtDRef}.U16(0).Rfx(1, 8, 0, 255).Text({}).Text(u"Sheet1").Text(book);
  };
  const auto block = [](const Record& source) {
    return Records{{BrtBeginDCon, Hex("08 aa")},
                   Record{BrtBeginDRefs}.U32(1),
                   source,
                   {BrtEndDRefs},
                   {BrtEndDCon}};
  };
  const auto consolidation = [](const Records& sheet) {
    return Block(sheet, BrtBeginDCon, BrtEndDCon);
  };
  EXPECT_EQ(consolidation(ResaveSheet(block(source({})))), block(source({})));
  // A source in another book would need a relationship of the sheet to that book.
  EXPECT_EQ(consolidation(ResaveSheet(block(source(u"rId1")))), Records());
  // The block is given back as it was, so a record cut short would reach the saved file.
  auto cutShort = block(source({}));
  cutShort.front().body.pop_back();
  EXPECT_EQ(consolidation(ResaveSheet(cutShort)), Records());
  // Nor may the list of sources lose its begin or end, or open twice: the next reader would find
  // ends that close the wrong block.
  const auto whole = block(source({}));
  const Records badlyNested[] = {
      {whole[0], whole[2], whole[3], whole[4]},
      {whole[0], whole[1], whole[2], whole[4]},
      {whole[0], whole[1], whole[1], whole[2], whole[3], whole[4]},
  };
  for (const auto& records : badlyNested) {
    const auto saved = ResaveSheet(records);
    EXPECT_EQ(consolidation(saved), Records());
    EXPECT_EQ(AllOf(saved, BrtDRef), Records());
  }
  // A block that lacks its end leaves what follows to the others.
  const auto merged = Record{BrtMergeCell}.Rfx(0, 1, 0, 1);
  const auto cut = ResaveSheet(Records{
      {BrtBeginDCon, Hex("08 aa")}, Record{BrtBeginMergeCells}.U32(1), merged, {BrtEndMergeCells}});
  EXPECT_EQ(consolidation(cut), Records());
  EXPECT_EQ(FirstOf(cut, BrtMergeCell), merged);
}

// Of a real file: another program's block after the page setup, whose record has the number of
// a blank cell but is no cell.
TEST(SheetProperties, AnotherProgramsBlockComesBackAndMakesNoCell) {
  const Records block{
      {BrtFRTBegin, Hex("020e0100")}, {BrtCellBlank, Hex("00000000 08000000 00")}, {BrtFRTEnd}};
  const auto margins = Record{BrtMargins}.F64(0.7).F64(0.7).F64(0.75).F64(0.75).F64(0.3).F64(0.3);
  const auto book = Open(MakePackage({.sheets = {{.after = Records{margins} + block}}}));
  EXPECT_FALSE(book->Sheet(0).Get<ICells>().FindCell({0, 0}));
  const auto saved = Save(*book).RecordsOf(kSheetPart);
  EXPECT_EQ(Block(saved, BrtMargins, BrtEndSheet),
            Records{margins} + block + Records{{BrtEndSheet}});
}

TEST(SheetProperties, KeepsEveryByteOfACustomProperty) {
  const auto value = Hex("61 00 00 00 62");
  auto package = PackageWithSheetRecords({
      Record{BrtBigName}.Text(u"Blob").Text(u"rId1"),
      Record{BrtBigName}.Text(u"").Text(u"rId1"),
      Record{BrtBigName}.Text(u"Lost").Text(u"rId9"),
  });
  package.Add(kSheetPart, PartKind::CustomProperty, "xl/customProperty1.bin", value);

  const auto saved = Resave(package);
  EXPECT_EQ(AllOf(saved.RecordsOf(kSheetPart), BrtBigName),
            (Records{Record{BrtBigName}.Text(u"Blob").Text(u"rId1"),
                     Record{BrtBigName}.Text(u"Lost").Text(u"rId2")}));
  EXPECT_EQ(saved.parts.at(saved.LinkOf(kSheetPart, u"rId1").target), value);
  EXPECT_EQ(saved.parts.at(saved.LinkOf(kSheetPart, u"rId2").target), Bytes());
}

}  // namespace
}  // namespace test
