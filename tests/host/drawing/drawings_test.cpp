/*
 * Checks the limit on the number of shapes in a book.
 */
#include "host/drawing/drawings.h"

#include <gtest/gtest.h>

#include "host/workbook/book.h"
#include "sdk/results.h"

namespace test {
namespace {

TEST(BookDrawings, RefuseAnAbsurdNumberOfShapes) {
  host::Book book;
  book.AddSheet(u"Sheet1", 1);
  const auto addShape = [&] {
    book.Sheet(0).Get<ISheetDrawing>().Layer().CreateShape(drawing::ShapeKind::Shape);
  };
  // Counting 249,999 shapes without creating them is quick, and leaves room for exactly one more.
  for (int i = 1; i < 250'000; ++i) book.Get<host::BookDrawings>().CountNewShape();
  EXPECT_EQ(ResultOf(addShape), S_OK);
  EXPECT_EQ(ResultOf(addShape), kLimitExceeded);
}

}  // namespace
}  // namespace test
