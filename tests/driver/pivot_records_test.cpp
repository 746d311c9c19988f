/*
 * Builds a pivot cache with two rows and compares what the pivot-records command prints for it,
 * tabs and line ends included.
 */
#include <gtest/gtest.h>

#include "tests/support/command_line.h"
#include "tests/support/pivot_fixture.h"
#include "tests/support/round_trip.h"

namespace test {
namespace {

TEST(PivotRecordsCommand, PrintsSharedItemsAndDirectValuesOfTheSourceFields) {
  // Row one holds its values in one record, index 1 (South) and then a text; row two has a record
  // for each value. Derived gets no column, and the line break in a text is printed escaped.
  const auto file =
      FileOf(MakePivotPackage({.fields = {TextField(u"Region", {u"North", u"South"}),
                                          CacheField(u"Derived", 0, {}), TextField(u"Note", {})},
                               .rows = {Record{BrtPCRRecord}.U32(1).Text(u"a\nb"),
                                        {BrtPCRRecordDt},
                                        Record{BrtPCDIIndex}.U32(0),
                                        {BrtPCDIDatetime, Hex("e807 0200 1d 0c 00 00")}},
                               .rowCount = 2}));
  const auto result = RunCommand({u"pivot-records", file});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            "Cache 1 of Sales: 2 rows\nRegion\tNote\nSouth\ta\\nb\nNorth\t2024-02-29T12:00:00\n");
}

}  // namespace
}  // namespace test
