/*
 * Runs the history command on a package with tracked changes and compares its whole output and its
 * exit status.
 */
#include <gtest/gtest.h>

#include "tests/support/command_line.h"
#include "tests/support/history_fixture.h"
#include "tests/support/round_trip.h"

namespace test {
namespace {

TEST(HistoryCommand, PrintsUsersHeadersAndChanges) {
  // Rfx takes first row, last row, first column and last column, counted from zero, so (5, 5, 0,
  // 1) prints as A6:B6.
  const Records changes =
      Records{Revision(BrtRRMove, 2, 4).Rfx(0, 0, 0, 1).Rfx(5, 5, 0, 1).U16(1)} +
      FormulaChange("5a 0000 00000000 00c0", "0102 00 0200 02") +
      Records{{BrtRREndMove}, Revision(BrtRRNote, 0, 13).U32(1).U32(2).U32(2).U32(9).Zeros(24)};
  // The note's record has no text of its own: "Why?" comes from the comment added at the same
  // cell, C2.
  auto package = MakeSharedPackage({{changes, 1, 2, {2}}});
  package.Add(kSheetPart, PartKind::Comments, "xl/comments1.bin",
              Records{Record{BrtBeginComment}.U32(0).Rfx(1, 1, 2, 2).U32(9).Zeros(12),
                      Record{BrtCommentText}.U8(0).Text(u"Why?"),
                      {BrtEndComment}});

  const auto result = RunCommand({u"history", FileOf(package)});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            "Open since 2024-02-29T12:34:56 by Ann\n"
            "Saved 2024-02-29T12:34:56 by Bob {00000001-0000-0000-0000-000000000000}\n"
            "  #2 (reviewed) move Jan!A1:B1 to A6:B6\n"
            "    Jan!A1: (blank) -> =Feb!A1\n"
            "  note Jan!C2: Why?\n");
  // A package made without any shared changes ends in status 1.
  EXPECT_EQ(RunCommand({u"history", FileOf(MakePackage())}).status, 1);
}

}  // namespace
}  // namespace test
