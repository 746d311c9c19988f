/*
 * Measures a sheet with tall and hidden rows and checks both directions, from row to position and
 * back.
 */
#include "host/drawing/sheet_metrics.h"

#include <gtest/gtest.h>

#include "host/workbook/book.h"
#include "sdk/sheet_layout.h"

namespace test {
namespace {

TEST(SheetMetrics, RowsAreWholePixelsAndHiddenOnesTakeNoRoom) {
  host::Book book;
  auto& sheet = book.AddSheet(u"", 0);
  auto& layout = sheet.Get<ISheetLayout>();
  layout.SetRows({1, 2, {.size = 610}});
  layout.SetRows({3, 9, {.size = 300, .hidden = true}});
  layout.SetRows({20, kLastRow, {.size = 300, .hidden = true}});
  const auto metrics = host::MeasureSheet(sheet);
  const auto& rows = metrics->Rows();

  EXPECT_EQ(rows.Size(2), 40 * kEmuPerPixel);
  EXPECT_EQ(rows.Size(5), 0);
  // Row 0 takes 20 pixels, rows 1 and 2 take 40 each, rows 3 to 9 none and row 10 another 20,
  // which makes 120.
  EXPECT_EQ(rows.Start(11), 120 * kEmuPerPixel);
  EXPECT_EQ(rows.Locate(-7), (CellOffset{0, -7}));
  EXPECT_EQ(rows.Locate(100 * kEmuPerPixel - 1), (CellOffset{2, 40 * kEmuPerPixel - 1}));
  EXPECT_EQ(rows.Locate(100 * kEmuPerPixel), (CellOffset{10, 0}));
  // Beyond the last visible row the first hidden one is given, with the rest as offset.
  EXPECT_EQ(rows.Locate(300 * kEmuPerPixel + 5), (CellOffset{20, 5}));
  EXPECT_EQ(metrics->Columns().Locate(kMaxCoordinate).index, kLastColumn);
}

}  // namespace
}  // namespace test
