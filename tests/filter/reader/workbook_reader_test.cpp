/*
 * Builds small packages with altered sheet lists, links or parts, opens them, and checks the
 * sheets, the saved records or the result code. Two helpers do the shaping: one makes a sheet's
 * entry, the other puts a new list in the workbook part. Harmless oddities must survive a save or
 * be repaired with a flag set on the book, while a package that can't be read in full must fail
 * with a definite result.
 */
#include <gmock/gmock.h>

#include "sdk/book_status.h"
#include "sdk/results.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

// An empty `id` is written as an absent text, not as a text of no characters; the entry of a sheet
// without a part, such as the module below, looks like this.
Record SheetEntry(u32 state, u32 tabId, WStrView id, WStrView name) {
  auto record = Record{BrtBundleSh}.U32(state).U32(tabId);
  return (id.empty() ? record.NoText() : record.Text(id)).Text(name);
}

// Replaces the whole record list of the workbook part, but leaves the links alone, so entries can
// still name the ids that the package already has.
void SetSheetList(Package& package, const Records& entries) {
  package.Set(kWorkbookPart, Records{{BrtBeginBook}, {BrtBeginBundleShs}} + entries +
                                 Records{{BrtEndBundleShs}, {BrtEndBook}});
}

TEST(WorkbookReader, KeepsEverySheetInItsPlaceWhateverItsKind) {
  auto package = MakePackage();
  const Records empty{{BrtBeginSheet}, {BrtEndSheet}};
  const auto chart = package.Add(kWorkbookPart, PartKind::ChartSheet, "xl/c.bin", empty);
  const auto macro = package.Add(kWorkbookPart, PartKind::MacroSheet, "xl/m.bin", empty);
  SetSheetList(package, {SheetEntry(1, 7, chart, u"Chart"), SheetEntry(2, 3, u"", u"Module"),
                         SheetEntry(2, 9, macro, u"Macro"), SheetEntry(5, 2, u"rId1", u"Data"),
                         SheetEntry(0, 4, u"rId99", u"Lost")});
  const auto book = Open(package);
  const auto saved = Save(*book);

  // A save numbers the parts anew: the chart sheet and the worksheets share one run, 1 to 3, the
  // macro sheet starts its own at 1, and the module gets no part.
  const struct {
    SheetKind kind;
    u32 state;
    u32 tabId;
    WStr name;
    std::string part;
  } expected[] = {
      {SheetKind::Chart, 1, 7, u"Chart", SheetPartName(1)},
      {SheetKind::Module, 2, 3, u"Module", ""},
      {SheetKind::Macro, 2, 9, u"Macro", "xl/macrosheets/sheet1.bin"},
      {SheetKind::Worksheet, 5, 2, u"Data", SheetPartName(2)},
      {SheetKind::Worksheet, 0, 4, u"Lost", SheetPartName(3)},
  };
  Records entries;
  for (const auto& sheet : expected) {
    // One entry is added at the end of each pass, so their count is the index of the current
    // sheet.
    EXPECT_EQ(book->Sheet(entries.size()).Kind(), sheet.kind);
    WStr id;
    // The save picks the relationship ids, so the expected id is looked up by the part that the
    // link leads to.
    for (const auto& link : saved.links.at(kWorkbookPart)) {
      if (link.target == sheet.part) id.assign(link.id.begin(), link.id.end());
    }
    EXPECT_EQ(id.empty(), sheet.part.empty()) << sheet.part;
    entries.push_back(SheetEntry(sheet.state, sheet.tabId, id, sheet.name));
  }
  EXPECT_EQ(AllOf(saved.RecordsOf(kWorkbookPart), BrtBundleSh), entries);
  // The sheet whose id leads nowhere became an empty worksheet with its own name, which does not
  // count as a repair.
  EXPECT_FALSE(book->Get<IBookStatus>().Has(BookFlag::SheetNamesRepaired));
}

// The entry of a real book, with a state that names no visibility: the sheet is visible, and the
// state stays as read until the sheet is hidden.
TEST(WorkbookReader, KeepsAStateThatNamesNoVisibilityWhileTheSheetIsVisible) {
  const Record entry{BrtBundleSh, Hex("10000000 01000000 04000000 720049006400310006000000 "
                                      "530068006500650074003100")};
  auto package = MakePackage();
  SetSheetList(package, {entry});
  const auto book = Open(package);
  EXPECT_EQ(book->Sheet(0).Visibility(), SheetVisibility::Visible);
  EXPECT_EQ(AllOf(Save(*book).RecordsOf(kWorkbookPart), BrtBundleSh), Records{entry});
  book->Sheet(0).SetVisibility(SheetVisibility::Hidden);
  // The state is the record's first field, so its low byte is byte 0. Exactly 1 shows that hiding
  // replaces the stored state instead of adding a bit to it.
  EXPECT_EQ(AllOf(Save(*book).RecordsOf(kWorkbookPart), BrtBundleSh).at(0).body.at(0), 1);
}

TEST(WorkbookReader, RepairsSheetNamesAndSaysSo) {
  // The first name has 40 characters and is cut to 31, Excel's limit, with the slash replaced.
  // SHEET1 clashes with the first sheet, Sheet1, because case does not count, and Sheet2 is the
  // next free name.
  const std::pair<WStr, WStr> cases[] = {
      {u"a/b" + WStr(37, u'c'), u"a_b" + WStr(28, u'c')},
      {u"'quoted'", u"_quoted_"},
      {u"SHEET1", u"Sheet2"},
      {u"", u"Sheet2"},
  };
  for (const auto& [stored, repaired] : cases) {
    const auto book = Open(MakePackage({.sheets = {{}, {.name = stored}}}));
    EXPECT_EQ(book->Sheet(1).Name(), repaired);
    EXPECT_TRUE(book->Get<IBookStatus>().Has(BookFlag::SheetNamesRepaired));
  }
}

TEST(WorkbookReader, NeverPassesOffPartOfABookAsTheWhole) {
  const struct {
    const char* damage;
    void (*apply)(Package&);
    // The first three cases, which spoil the workbook part or its list, give E_FAIL; the rest give
    // kDamagedPart.
    HRESULT result;
  } cases[] = {
      {"no workbook part", [](Package& package) { package.links[""].clear(); }, E_FAIL},
      {"no sheets", [](Package& package) { SetSheetList(package, {}); }, E_FAIL},
      {"no end of book",
       [](Package& package) {
         auto records = package.RecordsOf(kWorkbookPart);
         records.pop_back();
         package.Set(kWorkbookPart, records);
       },
       E_FAIL},
      {"no end of the first sheet",
       [](Package& package) { package.Set(kSheetPart, {{BrtBeginSheet}}); }, kDamagedPart},
      {"sheet that never begins",
       [](Package& package) {
         package.Set(kSheetPart, {RowHeader(0), {BrtEndSheet}});
       },
       kDamagedPart},
      {"no end of the shared strings",
       [](Package& package) {
         package.Add(kWorkbookPart, PartKind::SharedStrings, "xl/s.bin",
                     Records{Record{BrtBeginSst}.U32(1).U32(1)});
       },
       kDamagedPart},
      {"last sheet cut", [](Package& package) { package.parts[SheetPartName(2)].pop_back(); },
       kDamagedPart},
      // Each sheet would be read from it again, so that a small file could ask for any memory.
      {"two sheets of one part",
       [](Package& package) {
         SetSheetList(package, {SheetEntry(0, 1, u"rId1", u"A"), SheetEntry(0, 2, u"rId1", u"B")});
       },
       kDamagedPart},
      {"two relationships to one part",
       [](Package& package) {
         // The copy differs from the first link in its id alone, so the refusal has to compare the
         // parts and not the ids.
         auto link = package.links[kWorkbookPart][0];
         link.id = "rId99";
         const auto second = package.Relate(kWorkbookPart, link);
         SetSheetList(package, {SheetEntry(0, 1, u"rId1", u"A"), SheetEntry(0, 2, second, u"B")});
       },
       kDamagedPart},
  };
  for (const auto& [damage, apply, result] : cases) {
    auto package = MakePackage({.sheets = {{}, {.name = u"Second"}}});
    apply(package);
    EXPECT_EQ(ResultOf([&] { Open(package); }), result) << damage;
  }
}

// A file whose second entry ends inside its relationship id's count, as one was seen.
TEST(WorkbookReader, OpensTheOtherSheetsBesideACutSheetEntry) {
  auto package = MakePackage({.sheets = {{}, {.name = u"Hidden"}, {.name = u"Last"}}});
  // The second entry has two bytes of a four-byte count, after a whole state and tab id.
  SetSheetList(package, {SheetEntry(0, 1, u"rId1", u"Sheet1"),
                         Record{BrtBundleSh}.U32(1).U32(2).Raw("04 00"),
                         SheetEntry(0, 3, u"rId3", u"Last")});
  const auto book = Open(package);
  ASSERT_EQ(book->SheetCount(), 3);
  EXPECT_EQ(book->Sheet(0).Name(), u"Sheet1");
  EXPECT_EQ(book->Sheet(2).Name(), u"Last");
  // Its strings read as empty: it leads to no part, and gets a name of its own.
  EXPECT_EQ(book->Sheet(1).Name(), u"Sheet2");
  // State and tab id stand before the cut, so they are kept.
  EXPECT_EQ(book->Sheet(1).Visibility(), SheetVisibility::Hidden);
  EXPECT_EQ(book->Sheet(1).TabId(), 2u);
  EXPECT_TRUE(book->Get<IBookStatus>().Has(BookFlag::SheetNamesRepaired));
}

TEST(WorkbookReader, NeedsNothingButTheWorkbookPartAndASheet) {
  auto package = MakePackage();
  package.links[kWorkbookPart].resize(1);
  package.parts.erase(kStylesPart);
  EXPECT_EQ(Open(Resave(package))->Sheet(0).Name(), u"Sheet1");
}

TEST(WorkbookReader, RefusesMoreSheetsThanThereAreTabIds) {
  // The entries also share a tab id and a name, yet the result must be that of the limit, not of
  // damage.
  const Records sheets(70'000, Record{BrtBundleSh}.U32(0).U32(1).Text(u"").Text(u"A"));
  EXPECT_EQ(ResultOf([&] { Open(MakePackage({.beforeSheets = sheets})); }), kLimitExceeded);
}

}  // namespace
}  // namespace test
