// What an empty sheet and a name cost a book that is opened and saved.
#include <gtest/gtest.h>

#include "filter/core/biff12/record_types.h"
#include "platform/text.h"
#include "sdk/conditional_formats.h"
#include "sdk/names.h"
#include "tests/memory/counted_memory.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"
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

TEST(SheetMemory, AnEmptySheetHoldsNoRoomForFormulas) {
  const auto package = EmptySheets();
  const auto held = LiveBytes();
  const auto book = Open(package);
  ASSERT_EQ(book->SheetCount(), kSheets);
  // Some 3 KB of services that every sheet has, but not the lists of a sheet's formulas.
  EXPECT_LT((LiveBytes() - held) / kSheets, 3'200u);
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
    Records records;
    for (int i = 0; i < kBlocks; ++i) {
      records.push_back(Record{BrtBeginConditionalFormatting}.U32(1).U32(0).U32(1).Rfx(i, i, 0, 0));
      records.push_back(rule(format));
      records.push_back(Record{BrtEndCFRule});
      records.push_back(Record{BrtEndConditionalFormatting});
    }
    // A bold font.
    const Records styles = {Record{BrtBeginDXFs}.U32(1), DxfRecord({{25, "bc02"}}), {BrtEndDXFs}};
    const auto package = MakePackage({.sheets = {{.after = records}}, .styles = styles});
    std::unique_ptr<host::Book> book;
    const auto peak = PeakOf([&] { book = Open(package); });
    ASSERT_EQ(book->Sheet(0).Get<IConditionalFormats>().All().size(), size_t{kBlocks});
    ASSERT_EQ(book->Sheet(0).Get<IConditionalFormats>().All()[0].rules[0].format != nullptr,
              format == 0);
    EXPECT_LT(peak / kBlocks, 1'700u) << format;
  }
}

// The names wait for their formulas until the whole part is read. Held in a list that grows by
// doubling, they took twice their memory as it grew.
TEST(NameMemory, NamesAreReadWithoutCopiesOfThemAll) {
  // Just past a power of two, where such a list holds the most room that it does not use.
  constexpr int kNames = 16'500;
  WorkbookFixture workbook;
  for (int i = 0; i < kNames; ++i) {
    workbook.afterSheets.push_back(
        Record{BrtName}.U32(0).U8(0).I32(-1).Text(u"N" + IntToText(i)).Formula("1e0500").NoText());
  }
  const auto package = MakePackage(workbook);
  std::unique_ptr<host::Book> book;
  const auto peak = PeakOf([&] { book = Open(package); });
  ASSERT_EQ(book->Get<INames>().Count(), kNames);
  EXPECT_LT(peak / kNames, 870u);
}

}  // namespace
}  // namespace test
