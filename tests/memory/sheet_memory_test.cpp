// What an empty sheet costs a book that is opened and saved.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/memory/counted_memory.h"
#include "tests/support/round_trip.h"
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

}  // namespace
}  // namespace test
