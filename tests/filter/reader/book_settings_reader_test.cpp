#include <gmock/gmock.h>

#include "sdk/book_settings.h"
#include "sdk/book_windows.h"
#include "sdk/custom_book_views.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

std::unique_ptr<host::Book> OpenWith(const Records& records) {
  return Open(MakePackage({.sheets = {{}, {.name = u"Second"}}, .afterSheets = records}));
}

Records SavedRecords(host::Book& book) { return Save(book).RecordsOf(kWorkbookPart); }

Record CalcProp(u32 mode, u32 iterations, u32 flags) {
  return Record{BrtCalcProp}.U32(191029).U32(mode).U32(iterations).F64(0.25).U32(6).U16(flags);
}

Record BookView(i32 left, u32 flags) {
  return Record{BrtBookView}.I32(left).I32(-120).U32(51840).U32(40000).U32(750).U32(0).U32(1).U8(
      flags);
}

Record UserView(u8 guid, u32 flags = 0x197E, u32 tabId = 2) {
  return Record{BrtUserBookView}
      .I32(-10)
      .I32(1500)
      .I32(38)
      .I32(917)
      .U32(tabId)
      .U32(600)
      .U8(guid)
      .Zeros(15)
      .U16(15)
      .U32(flags)
      .Text(u"View");
}

TEST(BookSettings, PropertiesAndVersionReachTheHost) {
  const auto properties = Record{BrtWbProp}.U32(0x10661).U32(0).Text(u"ThisWorkbook");
  const auto book =
      OpenWith({Record{BrtFileVersion}.Zeros(16).Text(u"xl").Text(u"7").Text(u"6").Text(u"24026"),
                properties});
  EXPECT_EQ(book->Get<IFileVersion>().Version(), (FileVersion{u"xl", u"7", u"6", u"24026"}));
  EXPECT_EQ(book->Get<IBookSettings>().Properties(),
            (BookProperties{u"ThisWorkbook", true, true, true, LinkUpdate::Always}));
  EXPECT_EQ(FirstOf(SavedRecords(*book), BrtWbProp), properties);
}

TEST(BookSettings, CalculationFlagsKeepTheirSense) {
  const CalculationSettings usual{.iterationCount = 7, .maxChange = 0.25, .threadCount = 6};
  const CalculationSettings opposite{.manual = true,
                                     .r1c1References = true,
                                     .precisionAsDisplayed = true,
                                     .recalculateBeforeSave = false,
                                     .fullCalculationOnLoad = true,
                                     .iterate = true,
                                     .iterationCount = 0,
                                     .maxChange = 0.25,
                                     .multiThreaded = false,
                                     .automaticThreadCount = false,
                                     .threadCount = 6};
  const std::tuple<Record, CalculationSettings, Record> cases[] = {
      {CalcProp(2, 7, 0x6A), usual, CalcProp(1, 7, 0x6A)},
      {CalcProp(0, 0, 0x85), opposite, CalcProp(0, 100, 0x85)},
  };
  for (const auto& [stored, settings, saved] : cases) {
    const auto book = OpenWith({stored});
    EXPECT_EQ(book->Get<IBookSettings>().Calculation(), settings);
    EXPECT_EQ(FirstOf(SavedRecords(*book), BrtCalcProp), saved);
  }
}

TEST(BookSettings, ShortOrSenselessRecordsChangeNothing) {
  const auto book =
      OpenWith({Record{BrtCalcProp}.Zeros(24), Record{BrtWbProp}.U32(1), Record{BrtBookView}.U32(5),
                Record{BrtOleSize}.Zeros(12), Record{BrtOleSize}.Rfx(5, 4, 0, 0),
                Record{BrtNameExt}.U32(0).U32(1).Text(u"").U32(0).Text(u"of no function")});
  EXPECT_EQ(SavedRecords(*book), SavedRecords(*OpenWith({})));
}

TEST(BookSettings, EveryWindowComesBack) {
  const auto book = OpenWith({BookView(70000, 0x78), BookView(-5, 0x45)});
  const auto windows = book->Get<IBookWindows>().Windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0],
            (BookWindow{4464, -120, 51840, 40000, false, false, true, true, true, 1, 0, 750}));
  EXPECT_TRUE(windows[1].hidden && windows[1].minimized);
  EXPECT_EQ(AllOf(SavedRecords(*book), BrtBookView),
            (Records{BookView(4464, 0x78), BookView(-5, 0x45)}));
}

TEST(BookSettings, OleSizeAndFunctionGroupsComeBack) {
  const auto size = Record{BrtOleSize}.Rfx(1, 20, 2, 5);
  const Records groups{
      {BrtBeginFnGroup, Hex("12")}, Record{BrtFnGroup}.Text(u"Mine"), {BrtEndFnGroup}};
  const auto describe = [](u32 count) {
    return Record{BrtNameExt}.U32(0).U32(count).Text(u"Area").U32(0).Text(u"w").U32(1).Text(u"h");
  };
  const auto saved = SavedRecords(*OpenWith(groups + Records{size, describe(0xFFFFFFFF)}));
  EXPECT_EQ(FirstOf(saved, BrtOleSize), size);
  EXPECT_EQ(Block(saved, BrtBeginFnGroup, BrtEndFnGroup), groups);
  EXPECT_EQ(Block(saved, BrtFRTBegin, BrtFRTEnd),
            (Records{{BrtFRTBegin, Hex("020e0000")}, describe(2), {BrtFRTEnd}}));
}

TEST(CustomBookViews, ComeBackWithTheirActiveSheet) {
  const auto book = OpenWith({UserView(1), UserView(2, 0x1E481, 77)});
  const auto views = book->Get<ICustomBookViews>().Views();
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(
      std::tuple(views[0].activeSheet, views[0].width, views[0].windowState, views[0].comments),
      std::tuple(1, 1510, WindowState::Maximized, CommentDisplay::IndicatorAndComment));
  EXPECT_TRUE(views[0].includesPrintSettings && views[1].personal);
  EXPECT_EQ(AllOf(SavedRecords(*book), BrtUserBookView),
            (Records{UserView(1), UserView(2, 0x1E481, 0)}));
}

TEST(CustomBookViews, ANullOrRepeatedGuidDropsThemAllButNotTheNextRecord) {
  for (const u8 guid : {0, 1}) {
    const auto book =
        OpenWith({UserView(1), UserView(guid), UserView(3), Record{BrtOleSize}.Rfx(0, 0, 0, 0)});
    EXPECT_TRUE(book->Get<ICustomBookViews>().Views().empty());
    EXPECT_TRUE(book->Get<IOleSize>().Range());
  }
}

}  // namespace
}  // namespace test
