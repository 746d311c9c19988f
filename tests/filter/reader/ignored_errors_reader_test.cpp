/*
 * Round-trips the sets of ignored error checks of a sheet, in the plain records and in the
 * extended ones that sit inside a future-record block. Some tests compare the saved block with the
 * stored one record by record, so flags without a check of their own must survive; others read or
 * add sets through IIgnoredErrors.
 */
#include <gmock/gmock.h>

#include "sdk/ignored_errors.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;

// Writes the count and then that many one-cell ranges, A1, A2 and so on down the first column. No
// two are equal or overlap, so the number of ranges is exactly the count.
Record WithCells(Record record, u32 count) {
  record.U32(count);
  for (u32 row = 0; row < count; ++row) record.Rfx(row, row, 0, 0);
  return record;
}

TEST(IgnoredErrors, KeepTheBitsThatNoCheckStandsFor) {
  // As in a file whose own set ignores numbers stored as text, with bits above the checks.
  for (const u32 flags : {0x1004u, 0x80000004u, 0x00010000u}) {
    // The plain record has its flags first, then the count and the ranges.
    const Records sets = {{BrtBeginCellIgnoreECs},
                          WithCells(Record{BrtCellIgnoreEC}.U32(flags), 1),
                          {BrtEndCellIgnoreECs}};
    EXPECT_EQ(Block(Resave(PackageWithSheetRecords(sets)).RecordsOf(kSheetPart),
                    BrtBeginCellIgnoreECs, BrtEndCellIgnoreECs),
              sets)
        << flags;
  }
}

TEST(IgnoredErrors, WithTooManyRangesAreFutureRecords) {
  // The sizes stand on both sides of the limit: 8191 ranges still fit the plain record, and 8192
  // already need the extended one. In that record the flags come after the ranges.
  const Records plain = {
      {BrtBeginCellIgnoreECs},
      WithCells(Record{BrtCellIgnoreEC}.U32(0x21), 8191),
      {BrtEndCellIgnoreECs},
  };
  const Records extended = {
      Record{BrtFRTBegin}.U32(0x0E02),
      {BrtBeginCellIgnoreECs14},
      WithCells(Record{BrtCellIgnoreEC14}.U32(2).U32(1).U32(2), 8192).U32(0x1DE),
      // With bits of the header that say nothing of the ranges, and flags of the list of ranges,
      // as a file had them.
      WithCells(Record{BrtCellIgnoreEC14}.U32(0x8000'0002).U32(1).U32(2), 8193).U32(4),
      WithCells(Record{BrtCellIgnoreEC14}.U32(2).U32(1).U32(0x0B), 8194).U32(4),
      {BrtEndCellIgnoreECs14},
      {BrtFRTEnd},
  };
  const auto book = Open(PackageWithSheetRecords(plain + extended));
  // The flags 0x21 are two bits, 0x20 and 0x01, and give the two checks of the first set.
  EXPECT_THAT(book->Sheet(0).Get<IIgnoredErrors>().All().front().checks,
              ElementsAre(ErrorCheck::FormulaError, ErrorCheck::TwoDigitYear));
  EXPECT_TRUE(Block(Save(*book).RecordsOf(kSheetPart), BrtBeginCellIgnoreECs, BrtFRTEnd) ==
              plain + extended);
}

TEST(IgnoredErrors, KeepOnlyRangesOnTheGrid) {
  // The first range ends one column past the grid, and the second set gives its count as -1.
  // Neither leaves a set behind.
  const auto book = Open(PackageWithSheetRecords({
      {BrtBeginCellIgnoreECs},
      Record{BrtCellIgnoreEC}.U32(4).U32(1).Rfx(0, 0, 0, kColumnCount),
      Record{BrtCellIgnoreEC14}.U32(2).I32(-1).U32(2).I32(-1).Rfx(0, 0, 0, 0).U32(4),
      {BrtEndCellIgnoreECs},
  }));
  auto& errors = book->Sheet(0).Get<IIgnoredErrors>();
  EXPECT_TRUE(errors.All().empty());

  // The rows 10 to 3 are put in order and the last column is cut back to kLastColumn. The second
  // range starts below the last row, so nothing of it is left and the saved count is 1.
  errors.Add(
      {{ErrorCheck::NumberAsText}, {{10, 3, 5, kColumnCount}, {kRowCount, kRowCount, 0, 0}}});
  EXPECT_EQ(FirstOf(Save(*book).RecordsOf(kSheetPart), BrtCellIgnoreEC),
            Record{BrtCellIgnoreEC}.U32(4).U32(1).Rfx(3, 10, 5, kLastColumn));
}

}  // namespace
}  // namespace test
