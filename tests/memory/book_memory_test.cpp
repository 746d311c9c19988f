// What an empty sheet, a name, the lists of the styles part and the custom properties cost a book
// that is opened and saved.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <new>
#include <sstream>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "driver/summary.h"
#include "filter/core/biff12/record_types.h"
#include "filter/reader/cond_format_reader.h"
#include "host/application/book_file.h"
#include "platform/file.h"
#include "platform/text.h"
#include "sdk/conditional_formats.h"
#include "sdk/custom_sheet_views.h"
#include "sdk/document_properties.h"
#include "sdk/hyperlinks.h"
#include "sdk/names.h"
#include "sdk/page_setup.h"
#include "sdk/sheet_views.h"
#include "sdk/styles.h"
#include "sdk/validations.h"
#include "tests/memory/counted_memory.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

constexpr int kSheets = 2'000;

Package EmptySheets() {
  WorkbookFixture workbook;
  workbook.sheets.resize(kSheets);
  for (int i = 0; i < kSheets; ++i) workbook.sheets[i].name = u"S" + IntToText(i + 1);
  return MakePackage(workbook);
}

/// That many blocks of conditional formats, each of one cell on a row of its own, around the rule
/// that `rule` gives for its place.
Records RuleBlocks(int count, const std::function<Record(int)>& rule) {
  Records records;
  for (int i = 0; i < count; ++i) {
    records.push_back(Record{BrtBeginConditionalFormatting}.U32(1).U32(0).U32(1).Rfx(i, i, 0, 0));
    records.push_back(rule(i));
    records.push_back(Record{BrtEndCFRule});
    records.push_back(Record{BrtEndConditionalFormatting});
  }
  return records;
}

/// A rule of an expression whose formula is `tokens`, without a format.
Record ExpressionRule(u32 priority, const std::string& tokens) {
  return Record{BrtBeginCFRule}
      .U32(2)
      .U32(1)
      .U32(0xFFFFFFFF)
      .U32(priority)
      .Zeros(12)
      .U16(2)
      .U32(Hex(tokens).size())
      .Zeros(8)
      .NoText()
      .Formula(tokens);
}

TEST(SheetMemory, AnEmptySheetHoldsNoRoomForFormulas) {
  const auto package = EmptySheets();
  const auto held = LiveBytes();
  const auto book = Open(package);
  ASSERT_EQ(book->SheetCount(), kSheets);
  // Some 3 KB of services that every sheet has, but not the lists of a sheet's formulas.
  EXPECT_LT((LiveBytes() - held) / kSheets, 3'200u);
}

// The host's summary looks at each sheet without making what it lacks. Asked through a sheet
// that could be changed, it made comments, a drawing and a protection for each, some 1.1 KB.
TEST(SheetMemory, TheSummaryMakesNoServicesThatASheetLacks) {
  const auto book = Open(EmptySheets());
  ASSERT_EQ(book->SheetCount(), kSheets);
  const auto held = LiveBytes();
  std::ostringstream summary;
  auto* const printed = std::cout.rdbuf(summary.rdbuf());
  driver::PrintSummary(*book);
  std::cout.rdbuf(printed);
  EXPECT_NE(summary.str().find("S2000\tworksheet"), std::string::npos);
  EXPECT_LT((LiveBytes() - held) / kSheets, 100u);
}

TEST(SheetMemory, ASaveMakesNoServicesThatASheetLacks) {
  const auto book = Open(EmptySheets());
  ASSERT_EQ(book->SheetCount(), kSheets);

  const auto held = LiveBytes();
  {
    const auto saved = Save(*book);
    ASSERT_EQ(Unzip(saved.ToZip()).count("xl/worksheets/sheet2000.bin"), 1u);
  }
  // What the save held is gone but what it made of the model: services for what the sheets lack.
  EXPECT_LT((LiveBytes() - held) / kSheets, 1'500u);
}

// A sheet of no cells, settings or shapes is left to the services that the book shares among
// such sheets. Made for each sheet, on opening and by a save that looks for shapes, they held
// 2.3 KB more for each sheet opened and 800 bytes more once it was saved.
TEST(SheetMemory, AnEmptySheetIsGivenNoServicesOfItsOwn) {
  const auto package = EmptySheets();
  const auto held = LiveBytes();
  std::unique_ptr<host::Book> book;
  const auto openPeak = PeakOf([&] { book = Open(package); });
  ASSERT_EQ(book->SheetCount(), kSheets);
  const auto opened = LiveBytes() - held;
  { const auto saved = Save(*book); }
  EXPECT_LT(openPeak / kSheets, 3'600u);
  EXPECT_LT(opened / kSheets, 1'000u);
  EXPECT_LT((LiveBytes() - held - opened) / kSheets, 64u);
}

// A book may have as many sheets as its archive may have entries beside its few other parts, and
// each of them, however empty, takes the room of its part, relationship and entry in the package
// and of its sheet in the book. What is counted here is what the host and the filter take beside
// the program itself, some 19 MB, and, on an open, the archive's library, which keeps a record of
// each entry it reads, 17.6 MB at 65,520 sheets: four times the largest part, the workbook's
// relationships, and 64 MB, less those. A save held the content types, a stream and a record in
// the archive's library of each part it wrote, and an open a second copy of each part's name and
// a node for each relationship by the part it leads to: the bound held up to some 58,000 sheets
// on an open and 44,000 on a save.
TEST(SheetMemory, ABookOfTheMostSheetsOpensAndSavesWithinItsBound) {
  constexpr int kMostSheets = 65'520;
  constexpr size_t kProgram = 19 << 20;
  constexpr size_t kArchiveLibrary = 18 << 20;
  WorkbookFixture workbook;
  workbook.sheets.resize(kMostSheets);
  for (int i = 0; i < kMostSheets; ++i) workbook.sheets[i].name = u"Sheet" + IntToText(i + 1);
  const auto zip = MakePackage(workbook).ToZip();
  size_t largest = 0;
  for (const auto& [name, content] : Unzip(zip)) largest = std::max(largest, content.size());
  const size_t bound = 4 * largest + (64 << 20) - kProgram;
  const TempFolder folder;
  const auto source = folder.PathOf(u"many.xlsb");
  WriteFile(source, zip);

  const auto held = LiveBytes();
  host::Book book;
  const auto openPeak =
      PeakOf([&] { host::BookFile(SharedApplication(), book).Open(FilterMedium::OfPath(source)); });
  ASSERT_EQ(book.SheetCount(), kMostSheets);
  EXPECT_LT(openPeak, bound - kArchiveLibrary);
  // The book stays open as it is saved.
  const auto opened = LiveBytes() - held;
  const auto savePeak = PeakOf([&] {
    host::BookFile(SharedApplication(), book).Save(FilterMedium::OfPath(folder.PathOf(u"b.xlsb")));
  });
  EXPECT_LT(opened + savePeak, bound);
}

// The settings of a new sheet of no cells, as a real book gives them for each sheet: the view and
// its selection, the protection, print options, margins and header. Each sheet held a copy of
// them, where the sheets of a book made from one template hold them alike.
TEST(SheetMemory, SheetsOfTheSameSettingsShareThem) {
  const Records before = {
      Record{BrtWsProp, Hex("c9040200 40000000 000000ff ffffffff ffffff00 000000")},
      {BrtBeginWsViews},
      Record{BrtBeginWsView}.U16(0x03DC).U32(0).U32(0).U32(0).U32(64).U16(100).Zeros(10),
      Record{BrtSel}.U32(3).U32(5).U32(3).U32(0).U32(1).Rfx(5, 5, 3, 3),
      {BrtEndWsView},
      {BrtEndWsViews},
  };
  const Records after = {
      Record{BrtSheetProtection}.U16(0).U32(0).U32(1).U32(1).Zeros(32).U32(1).Zeros(12).U32(1),
      Record{BrtPrintOptions}.U16(0x10),
      Record{BrtMargins}.F64(0.7).F64(0.7).F64(0.75).F64(0.75).F64(0.3).F64(0.3),
      Record{BrtBeginHeaderFooter}.U16(4).Raw(Bytes(24, 0xFF)),
      {BrtEndHeaderFooter},
  };
  WorkbookFixture workbook;
  workbook.sheets.resize(kSheets);
  for (int i = 0; i < kSheets; ++i) {
    workbook.sheets[i] = {.name = u"S" + IntToText(i + 1), .before = before, .after = after};
  }
  const auto package = MakePackage(workbook);
  const auto held = LiveBytes();
  std::unique_ptr<host::Book> book;
  const auto openPeak = PeakOf([&] { book = Open(package); });
  const auto opened = LiveBytes() - held;
  const auto& last = book->Sheet(kSheets - 1);
  ASSERT_EQ(last.Get<IPageSetup>().Settings().margins.header, 0.3);
  ASSERT_EQ(last.Get<ISheetViews>().All()[0].selection.activeCell, (CellAddress{5, 3}));
  const auto records = Save(*book).RecordsOf(SheetPartName(kSheets));
  for (const auto& record : after) EXPECT_EQ(FirstOf(records, record.type), record);
  // A copy for each sheet took some 2.5 KB, and 3.6 KB at the peak of the open.
  EXPECT_LT(opened / kSheets, 1'000u);
  EXPECT_LT(openPeak / kSheets, 2'200u);
}

// Nor a layout or a list of tables: the readers of rows, columns and merged cells, and of tables,
// made one for each sheet that they read, some 300 and 70 bytes, whether or not it had any.
TEST(SheetMemory, AnEmptySheetOpensWithoutALayoutOrTablesOfItsOwn) {
  const auto package = EmptySheets();
  const auto held = LiveBytes();
  const auto book = Open(package);
  ASSERT_EQ(book->SheetCount(), kSheets);
  EXPECT_LT((LiveBytes() - held) / kSheets, 360u);
}

// A block of one rule, some 110 bytes in its part, took 2.3 KB to open: most of it room for a
// format of the styles that the rule may not have, or that it has as a copy of its own, and room
// for its formula that the decoder grew.
TEST(SheetMemory, ConditionalFormatsTakeNoRoomForFormatsTheyShare) {
  constexpr int kBlocks = 5'000;
  // A rule whose formula is true, as a real file has it, without a format and then with one.
  const auto rule = [](u32 format) {
    return Record{BrtBeginCFRule}.U32(2).U32(1).U32(format).Raw(
        "0c000000 00000000 00000000 00000000 0200 0d000000 00000000 00000000 ffffffff"
        "0b000000 4c000000 0000801e 0000 0d000000 00");
  };
  for (const u32 format : {0xFFFFFFFFu, 0u}) {
    const auto records = RuleBlocks(kBlocks, [&](int) { return rule(format); });
    // A bold font.
    const Records styles = {Record{BrtBeginDXFs}.U32(1), DxfRecord({{25, "bc02"}}), {BrtEndDXFs}};
    const auto package = MakePackage({.sheets = {{.after = records}}, .styles = styles});
    std::unique_ptr<host::Book> book;
    const auto peak = PeakOf([&] { book = Open(package); });
    const auto& formats = book->Sheet(0).Get<IConditionalFormats>();
    ASSERT_EQ(formats.Count(), size_t{kBlocks});
    ASSERT_EQ(formats.At(0).rules[0].format != nullptr, format == 0);
    EXPECT_LT(peak / kBlocks, 1'700u) << format;
  }
}

// A validation of a list and no texts, some 70 bytes in its part, took 1.2 KB to open: room for
// texts that it lacks, in a list that grew by doubling although its block says how many follow.
TEST(SheetMemory, ValidationsTakeNoRoomForTextsTheyLack) {
  // Just past a power of two, where a list that doubles holds the most room that it does not use.
  constexpr int kValidations = 4'100;
  Records records = {Record{BrtBeginDVals}.U16(0).U32(0).U32(0).U32(0).U32(kValidations)};
  for (int i = 0; i < kValidations; ++i) {
    // The four texts absent, and the list's formula a range of another column.
    records.push_back(
        Record{BrtDVal}
            .U32(0x000C0103)
            .U32(1)
            .Rfx(i, i, 0, 0)
            .Raw("ffffffff ffffffff ffffffff ffffffff 0d000000 25 00000000 1a000000 f300 f300"
                 "00000000 00000000 00000000"));
  }
  records.push_back(Record{BrtEndDVals});
  const auto package = MakePackage({.sheets = {{.after = records}}});
  std::unique_ptr<host::Book> book;
  const auto openPeak = PeakOf([&] { book = Open(package); });
  ASSERT_EQ(book->Sheet(0).Get<IValidations>().All().size(), size_t{kValidations});
  const auto savePeak = PeakOf([&] { Save(*book); });
  EXPECT_LT(openPeak / kValidations, 700u);
  EXPECT_LT(savePeak / kValidations, 400u);
}

// A link into the book with no tooltip, some 40 bytes in its part, took 850 bytes to open: room
// for texts that it lacks, in a list that copied them all each time it grew.
TEST(SheetMemory, HyperlinksTakeNoRoomForTextsTheyLack) {
  constexpr int kLinks = 4'100;
  Records records;
  for (int i = 0; i < kLinks; ++i) {
    records.push_back(
        Record{BrtHLink}.Rfx(i, i, 0, 0).Text(u"").Text(u"S1!A1").Text(u"").Text(u"x"));
  }
  const auto package = MakePackage({.sheets = {{.after = records}}});
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  ASSERT_EQ(book->Sheet(0).Get<IHyperlinks>().CellLinks().size(), size_t{kLinks});
  EXPECT_LT(peak / kLinks, 500u);
}

// A rule was as large as the largest of its kinds, a bar with its five colours: some 460 bytes,
// where a rule that only tests its cells needs some 170. And the open held the sheet's list of
// blocks twice as it handed it over, its own and the sheet's copy.
TEST(SheetMemory, ARuleTakesNoRoomForTheKindsThatDrawByThemselves) {
  constexpr int kBlocks = 5'000;
  // A rule whose formula is true, as a real file has it.
  const auto rule =
      Record{BrtBeginCFRule}
          .U32(2)
          .U32(1)
          .U32(0xFFFFFFFF)
          .Raw(
              "0c000000 00000000 00000000 00000000 0200 0d000000 00000000 00000000 ffffffff"
              "0b000000 4c000000 0000801e 0000 0d000000 00");
  const auto records = RuleBlocks(kBlocks, [&](int) { return rule; });
  const auto package = MakePackage({.sheets = {{.after = records}}});
  const auto held = LiveBytes();
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  const auto& formats = book->Sheet(0).Get<IConditionalFormats>();
  ASSERT_EQ(formats.Count(), size_t{kBlocks});
  ASSERT_TRUE(formats.At(kBlocks - 1).rules[0].Is<ExpressionCondition>());
  EXPECT_LT((LiveBytes() - held) / kBlocks, 650u);
  EXPECT_LT(peak / kBlocks, 900u);
}

// A sheet's part may hold little but rules whose formulas are long, as texts that a rule looks
// for: each token took 80 bytes, the room of the largest kinds, a text with its spelling as read
// and a reference to a table of another book, for some 3 to 6 bytes in the part.
TEST(SheetMemory, ATokenOfARuleTakesNoMoreRoomThanAReference) {
  constexpr int kBlocks = 2'000;
  constexpr int kTexts = 20;
  // ="a"&"a"&...: a text, then a text and a joining for each more.
  std::string tokens = "17 0100 6100";
  for (int i = 1; i < kTexts; ++i) tokens += " 17 0100 6100 08";
  constexpr size_t kTokens = 2 * kTexts - 1;
  const auto records = RuleBlocks(kBlocks, [&](int) { return ExpressionRule(1, tokens); });
  const auto package = MakePackage({.sheets = {{.after = records}}});
  const auto held = LiveBytes();
  const auto book = Open(package);
  const auto& formats = book->Sheet(0).Get<IConditionalFormats>();
  ASSERT_EQ(formats.Count(), size_t{kBlocks});
  ASSERT_EQ(formats.At(kBlocks - 1).rules[0].As<ExpressionCondition>()->formula.size(), kTokens);
  EXPECT_LT((LiveBytes() - held) / (kBlocks * kTokens), 68u);
}

// A rule's formula may be long, as =1+1+...+1 is, some 2 bytes a token in its part: each token
// took 56 bytes of the book, and the open held the tokens of every block until the sheet's end.
TEST(SheetMemory, ARuleHoldsItsFormulaPacked) {
  constexpr int kBlocks = 2'000;
  constexpr int kAdditions = 20;
  // What the book holds, and what the open takes at its peak, of a sheet of rules of that many.
  const auto opened = [](int additions) {
    std::string tokens = "1e 0100";
    for (int i = 0; i < additions; ++i) tokens += " 1e 0100 03";
    const auto records = RuleBlocks(kBlocks, [&](int i) { return ExpressionRule(i + 1, tokens); });
    const auto package = MakePackage({.sheets = {{.after = records}}});
    const auto held = LiveBytes();
    std::unique_ptr<host::Book> book;
    const auto peak = PeakOf([&] { book = Open(package); });
    const auto& formats = book->Sheet(0).Get<IConditionalFormats>();
    EXPECT_EQ(formats.Count(), size_t{kBlocks});
    EXPECT_EQ(formats.At(kBlocks - 1).rules[0].As<ExpressionCondition>()->formula.size(),
              size_t(2 * additions + 1));
    return std::pair{LiveBytes() - held, peak};
  };
  const auto [shortHeld, shortPeak] = opened(0);
  const auto [longHeld, longPeak] = opened(kAdditions);
  constexpr size_t kMoreTokens = size_t{kBlocks} * 2 * kAdditions;
  EXPECT_LT((longHeld - shortHeld) / kMoreTokens, 8u);
  EXPECT_LT((longPeak - shortPeak) / kMoreTokens, 8u);
}

// The open keeps the priority of each rule of the earlier blocks, so that no later rule takes one
// of them again. A sheet may hold millions of rules, some 96 bytes of its part for a block of the
// shortest, and each priority took 40 bytes as a node of a tree.
TEST(SheetMemory, ThePrioritiesOfEarlierRulesTakeAFewBytesEach) {
  constexpr u32 kRules = 100'000;
  const auto held = LiveBytes();
  xlsb::KRulePriorities priorities;
  for (u32 i = 1; i <= kRules; ++i) {
    priorities.BeginBlock();
    ASSERT_EQ(priorities.Assign(i), i);
  }
  // One that wants a priority taken long before gets the next after the highest.
  priorities.BeginBlock();
  EXPECT_EQ(priorities.Assign(1), kRules + 1);
  EXPECT_EQ(priorities.Assign(kRules + 2), kRules + 2);
  EXPECT_LT((LiveBytes() - held) / kRules, 20u);
}

// A view of a sheet held room for print settings and a filter of its own, some 1.2 KB of its
// 1.5 KB, where most views have neither.
TEST(SheetMemory, ACustomViewTakesNoRoomForPrintSettingsOrAFilterItLacks) {
  constexpr u32 kViews = 2'000;
  Records views = {{BrtBeginUserShViews}};
  Records listed;
  for (u32 i = 0; i < kViews; ++i) {
    // The book's view includes neither print settings nor a filter.
    listed.push_back(
        Record{BrtUserBookView}.Zeros(16).U32(1).U32(600).U32(i + 1).Zeros(12).U16(0).U32(0).Text(
            u"V" + IntToText(i)));
    views.push_back(
        Record{BrtBeginUserShView}.U32(i + 1).Zeros(12).U32(1).U32(75).U32(64).U32(0).Rfx(0, 0, 0,
                                                                                          0));
    views.push_back({BrtEndUserShView});
  }
  views.push_back({BrtEndUserShViews});
  const auto package = MakePackage({.sheets = {{.after = views}}, .afterSheets = listed});
  const auto held = LiveBytes();
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  const auto all = book->Sheet(0).Get<ICustomSheetViews>().All();
  ASSERT_EQ(all.size(), size_t{kViews});
  ASSERT_TRUE(!all.back().print && !all.back().filter);
  EXPECT_LT((LiveBytes() - held) / kViews, 800u);
  EXPECT_LT(peak / kViews, 1'600u);
}

// A view whose book's view includes print settings held some 1 KB of them, though its flags gave
// all that it had: a few options, where its part had no print records for it.
TEST(SheetMemory, CustomViewsShareThePrintSettingsThatTheirFlagsAloneGive) {
  constexpr u32 kViews = 2'000;
  constexpr u32 kIncludesPrintSettings = 0x0800;
  constexpr u32 kCentredWithGridlines = 0x2C0;
  Records views = {{BrtBeginUserShViews}};
  Records listed;
  for (u32 i = 0; i < kViews; ++i) {
    listed.push_back(Record{BrtUserBookView}
                         .Zeros(16)
                         .U32(1)
                         .U32(600)
                         .U32(i + 1)
                         .Zeros(12)
                         .U16(0)
                         .U32(kIncludesPrintSettings)
                         .Text(u"V" + IntToText(i)));
    const u32 flags = i % 2 ? kCentredWithGridlines : 0;
    views.push_back(
        Record{BrtBeginUserShView}.U32(i + 1).Zeros(12).U32(1).U32(75).U32(64).U32(flags).Rfx(
            0, 0, 0, 0));
    views.push_back({BrtEndUserShView});
  }
  views.push_back({BrtEndUserShViews});
  const auto package = MakePackage({.sheets = {{.after = views}}, .afterSheets = listed});
  const auto held = LiveBytes();
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  const auto all = book->Sheet(0).Get<ICustomSheetViews>().All();
  ASSERT_EQ(all.size(), size_t{kViews});
  ASSERT_TRUE(all[0].print && all[1].print);
  EXPECT_TRUE(!all[0].print->options.gridlines && all[1].print->options.gridlines);
  EXPECT_LT((LiveBytes() - held) / kViews, 800u);
  EXPECT_LT(peak / kViews, 1'600u);
}

// A save copied a selection to find its active range, and wrote its ranges into a buffer that
// doubled, zeroed, as it grew, and kept that room for the rest of the part.
TEST(SheetMemory, ASelectionOfManyRangesIsSavedWithoutCopies) {
  // What a save takes beyond a selection of one range, for each range more.
  const auto savePeak = [](int ranges) {
    auto selection = Record{BrtSel}.U32(3).U32(0).U32(0).U32(0).U32(ranges);
    for (int i = 0; i < ranges; ++i) selection.Rfx(2 * i, 2 * i, 0, 0);
    const auto view = Record{BrtBeginWsView}
                          .U16(0x039C)
                          .U32(0)
                          .U32(0)
                          .U32(0)
                          .U32(64)
                          .U16(100)
                          .U16(0)
                          .U16(0)
                          .U16(0)
                          .U32(0);
    const Records views = {{BrtBeginWsViews}, view, selection, {BrtEndWsView}, {BrtEndWsViews}};
    const auto book = Open(MakePackage({.sheets = {{.before = views}}}));
    EXPECT_EQ(book->Sheet(0).Get<ISheetViews>().All()[0].selection.ranges.size(), size_t(ranges));
    return PeakOf([&] { Save(*book); });
  };
  constexpr int kRanges = 50'000;
  const auto base = savePeak(1);
  // Some 70 bytes: the range in the record, the part and the saved package. It was 79.
  EXPECT_LT((savePeak(kRanges) - base) / kRanges, 75u);
}

// Names with a short formula each, and a comment on one in a hundred.
class NameMemory : public testing::Test {
 protected:
  // Just past a power of two, where a list that grows by doubling holds the most room it does not
  // use.
  static constexpr int kNames = 16'500;

  static Package ManyNames() {
    WorkbookFixture workbook;
    for (int i = 0; i < kNames; ++i) {
      auto record =
          Record{BrtName}.U32(0).U8(0).I32(-1).Text(u"N" + IntToText(i)).Formula("1e0500");
      if (i % 100 == 0) {
        record.Text(u"a comment");
      } else {
        record.NoText();
      }
      workbook.afterSheets.push_back(std::move(record));
    }
    return MakePackage(workbook);
  }
};

// The names wait for their formulas until the whole part is read: as their records, not as names,
// which the host then holds a second time.
TEST_F(NameMemory, ANameIsHeldInAFewWordsAndOnce) {
  const auto package = ManyNames();
  const auto held = LiveBytes();
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  const auto& names = book->Get<INames>();
  ASSERT_EQ(names.Count(), kNames);
  EXPECT_EQ(names.At(100).comment, u"a comment");
  EXPECT_EQ(names.At(kNames - 1).formula.size(), 1u);
  // The record is some 40 bytes; a name of the host with a list of tokens, strings of its own for
  // its rare fields, and a map of texts in capitals beside it took some 700.
  EXPECT_LT((LiveBytes() - held) / kNames, 150u);
  EXPECT_LT(peak / kNames, 300u);
}

TEST_F(NameMemory, ASaveWritesTheNamesWithoutCopiesOfThem) {
  const auto book = Open(ManyNames());
  size_t parts = 0;
  const auto peak = PeakOf([&] { parts = Save(*book).ToZip().size(); });
  ASSERT_GT(parts, 0u);
  // A record of each name with copies of its texts and formula, and a map of all texts, took 520.
  EXPECT_LT(peak / kNames, 260u);
}

// Most formats name one of a few borders, but a part may list many more, each in some 50 bytes.
TEST(StyleMemory, BordersWaitForTheirFormatsAsTheirRecords) {
  constexpr int kBorders = 20'000;
  WorkbookFixture workbook;
  for (int i = 0; i < kBorders; ++i) {
    workbook.styles.push_back(Record{BrtBorder, Hex("00 0100")}.Zeros(48));
  }
  const auto package = MakePackage(workbook);
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  ASSERT_TRUE(book);
  // Decoded, they took over 1 KB each, in a list that grew by doubling.
  EXPECT_LT(peak / kBorders, 200u);
}

// A part may list many more differential formats than anything uses, each in a few bytes.
class DxfMemory : public testing::Test {
 protected:
  static constexpr int kDxfs = 16'500;

  static Package ManyDxfs() {
    WorkbookFixture workbook;
    workbook.styles.push_back(Record{BrtBeginDXFs}.U32(kDxfs));
    for (int i = 0; i < kDxfs; ++i) workbook.styles.push_back(DxfRecord({{28, "01"}}));
    workbook.styles.push_back(Record{BrtEndDXFs});
    return MakePackage(workbook);
  }
};

TEST_F(DxfMemory, TheListWaitsAsItsRecords) {
  const auto package = ManyDxfs();
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  ASSERT_EQ(book->Get<IStyles>().ListedDxfs().Size(), size_t{kDxfs});
  // Decoded, each took some 1 KB in the reader's list, and as much again in the book's.
  EXPECT_LT(peak / kDxfs, 200u);
}

TEST_F(DxfMemory, ASaveWritesTheListWithoutDecodingItWhole) {
  const auto book = Open(ManyDxfs());
  Package saved;
  const auto peak = PeakOf([&] { saved = Save(*book); });
  ASSERT_EQ(AllOf(saved.RecordsOf(kStylesPart), BrtDXF).size(), size_t{kDxfs});
  // The list of the save held a decoded copy of each, and a map of their records.
  EXPECT_LT(peak / kDxfs, 150u);
}

// A file may repeat a style many times over; the book keeps one, but each waited for the XFs as a
// style with a whole format of its own.
TEST(StyleMemory, StylesWaitForTheirFormatsAsTheirRecords) {
  constexpr int kStyles = 16'500;
  WorkbookFixture workbook;
  workbook.styles.push_back(Record{BrtBeginStyles}.U32(kStyles));
  for (int i = 0; i < kStyles; ++i)
    workbook.styles.push_back(StyleRecord(0, 1, 0, u"Normal", 0xFF));
  workbook.styles.push_back(Record{BrtEndStyles});
  const auto package = MakePackage(workbook);
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  ASSERT_EQ(book->Get<IStyles>().Style(0).name, u"Normal");
  EXPECT_LT(peak / kStyles, 200u);
}

// The book keeps each hidden style, and each style of another name, and each took a whole format
// of its own, which is many times its record.
TEST(StyleMemory, StylesKeptApartShareTheFormatOfTheirXf) {
  constexpr int kStyles = 16'500;
  constexpr u32 kBuiltIn = 1;
  constexpr u32 kHiddenBuiltIn = 3;
  const struct {
    const char* what;
    std::function<Record(int)> style;
  } cases[] = {
      {"hidden copies", [](int) { return StyleRecord(0, kHiddenBuiltIn, 0, u"Normal", 0xFF); }},
      {"distinct names", [](int i) { return StyleRecord(0, 0, 0, u"s" + IntToText(i), 0xFF); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkbookFixture workbook;
    workbook.styles.push_back(Record{BrtBeginStyles}.U32(kStyles + 1));
    workbook.styles.push_back(StyleRecord(0, kBuiltIn, 0, u"Normal", 0xFF));
    for (int i = 0; i < kStyles; ++i) workbook.styles.push_back(c.style(i));
    workbook.styles.push_back(Record{BrtEndStyles});
    const auto package = MakePackage(workbook);
    std::unique_ptr<host::Book> book;
    const auto peak = PeakOf([&] { book = Open(package); });
    ASSERT_EQ(book->Get<IStyles>().StyleCount(), u32{kStyles + 1});
    EXPECT_LT(peak / kStyles, 400u);
  }
}

// Formats that differ in their alignment alone, each some 18 bytes of its part, as a part may hold
// hundreds of thousands of them: whole formats, each with its font, fill and borders, took some
// 1.1 KB to open.
class FormatMemory : public testing::Test {
 protected:
  static constexpr int kFormats = 16'500;

  static std::vector<XfFields> Distinct(u32 parent) {
    std::vector<XfFields> xfs;
    for (int i = 0; i < kFormats; ++i) {
      const u32 horizontal = i / (181 * 16) % 8;
      xfs.push_back({.parent = parent,
                     .rotation = u32(i % 181),
                     .indent = u32(i / 181 % 16),
                     .flags = 0x1010 | horizontal});
    }
    return xfs;
  }
};

TEST_F(FormatMemory, ACellFormatKeepsItsPartsByTheirPlaces) {
  WorkbookFixture workbook;
  workbook.styles = CellXfs(Distinct(0));
  const auto package = MakePackage(workbook);
  const auto held = LiveBytes();
  std::unique_ptr<host::Book> book;
  const auto openPeak = PeakOf([&] { book = Open(package); });
  const auto& styles = book->Get<IStyles>();
  // The first is the one of the part's own list.
  ASSERT_EQ(styles.CellFormatCount(), u32{kFormats});
  EXPECT_EQ(styles.CellFormat(kFormats - 1).format.alignment.rotation, (kFormats - 1) % 181);
  const auto opened = LiveBytes() - held;
  Package saved;
  const auto savePeak = PeakOf([&] { saved = Save(*book); });
  ASSERT_EQ(AllOf(saved.RecordsOf(kStylesPart), BrtXF).size(), size_t{kFormats + 1});
  EXPECT_LT(opened / kFormats, 100u);
  EXPECT_LT(openPeak / kFormats, 260u);
  EXPECT_LT(savePeak / kFormats, 110u);
}

// Styles of a format each, which took some 1.4 KB each to open; and some 430 bytes while the
// reader kept a list of the formats made for each XF, and the book a map of the styles' names.
TEST_F(FormatMemory, StylesOfFormatsOfTheirOwnShareTheirParts) {
  WorkbookFixture workbook;
  workbook.styles = StyleXfs(Distinct(0xFFFF));
  workbook.styles.push_back(Record{BrtBeginStyles}.U32(kFormats));
  for (int i = 0; i < kFormats; ++i)
    workbook.styles.push_back(StyleRecord(i + 1, 0, 0, u"s" + IntToText(i), 0xFF));
  workbook.styles.push_back(Record{BrtEndStyles});
  const auto package = MakePackage(workbook);
  std::unique_ptr<host::Book> book;
  const auto openPeak = PeakOf([&] { book = Open(package); });
  const auto& styles = book->Get<IStyles>();
  ASSERT_EQ(styles.StyleCount(), u32{kFormats + 1});
  EXPECT_EQ(styles.Style(kFormats).format->alignment.rotation, (kFormats - 1) % 181);
  Package saved;
  const auto savePeak = PeakOf([&] { saved = Save(*book); });
  ASSERT_EQ(AllOf(saved.RecordsOf(kStylesPart), BrtStyle).size(), size_t{kFormats + 1});
  EXPECT_LT(openPeak / kFormats, 415u);
  EXPECT_LT(savePeak / kFormats, 180u);
}

// A book may hold hundreds of thousands of custom properties, each some 100 bytes of its part.
class PropertyMemory : public testing::Test {
 protected:
  static constexpr int kProperties = 16'500;

  void SetUp() override { book_ = Open(MakePackage()); }

  void LoadProperties() {
    auto& properties = book_->Get<IDocumentProperties>();
    for (int i = 0; i < kProperties; ++i) {
      KAttributes property;
      property.Add(PropertyId::Name, u"p" + IntToText(i));
      property.Add(PropertyId::Value, 1);
      property.Add(PropertyId::ValueElement, WStr(u"i4"));
      property.Add(PropertyId::ValueText, WStr(u"1"));
      property.Add(PropertyId::Number, i + 2);
      properties.LoadCustomProperty(property);
    }
  }

  std::unique_ptr<host::Book> book_;
};

TEST_F(PropertyMemory, TheOpenReadsThePartOnePropertyAtATime) {
  std::string part = "<Properties>";
  for (int i = 0; i < kProperties; ++i) {
    part += R"(<property pid=")" + std::to_string(i + 2) + R"(" name="p)" + std::to_string(i) +
            R"("><i4>1</i4></property>)";
  }
  auto package = MakePackage();
  package.Add("", PartKind::CustomProperties, "docProps/custom.xml", part + "</Properties>");
  const CountedTrees counted;
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  ASSERT_TRUE(book);
  book.reset();
  // A tree of the whole part took some 200 bytes more for each than the book holds of it.
  EXPECT_LT(peak / kProperties, 600u);
}

TEST_F(PropertyMemory, TheBookHoldsAPropertyWithoutRoomToSpare) {
  const auto held = LiveBytes();
  LoadProperties();
  // The link that the book adds to one that has none took a list of twice the room.
  EXPECT_LT((LiveBytes() - held) / kProperties, 400u);
}

// Its attributes took some 400 bytes as a list, each in the room of the largest of their types.
TEST_F(PropertyMemory, APropertyIsHeldInTheRoomOfWhatItHolds) {
  const auto held = LiveBytes();
  const auto peak = PeakOf([&] { LoadProperties(); });
  EXPECT_LT((LiveBytes() - held) / kProperties, 150u);
  EXPECT_LT(peak / kProperties, 180u);
}

TEST_F(PropertyMemory, ASaveWritesThemOneAtATime) {
  LoadProperties();
  Package saved;
  const auto peak = PeakOf([&] { saved = Save(*book_); });
  ASSERT_NE(saved.TextOf("docProps/custom.xml").find("name=\"p16499\""), std::string::npos);
  // A copy of each, in a list that grew by doubling, took over 300 bytes more.
  EXPECT_LT(peak / kProperties, 400u);
}

}  // namespace
}  // namespace test
