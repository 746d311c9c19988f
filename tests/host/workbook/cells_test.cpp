/*
 * Fills the cells and column runs of a sheet in a real host::Book and checks what comes back. The
 * tests write through the setters of ICells and ISheetLayout, often out of order or over earlier
 * entries, then read by row cursor, by single lookup or by totals. Since these ways of reading
 * must agree, one test counts the cells again from the rows. The framework builds a new fixture
 * for each test, so no test sees another's cells.
 */
#include "sdk/cells.h"

#include <gmock/gmock.h>

#include "host/workbook/book.h"
#include "platform/result.h"
#include "sdk/sheet_layout.h"

namespace test {
namespace {

using testing::ElementsAre;

class HostSheet : public testing::Test {
 protected:
  // An empty row marks the end of the cursor, so rows without cells never show up as empty
  // entries. Without a first row the plain Rows() cursor is used.
  std::vector<std::vector<Cell>> Rows(std::optional<i32> firstRow = {}) const {
    std::vector<std::vector<Cell>> rows;
    const auto cursor = firstRow ? cells_.RowsFrom(*firstRow) : cells_.Rows();
    for (auto row = cursor->NextRow(); !row.empty(); row = cursor->NextRow()) {
      rows.emplace_back(row.begin(), row.end());
    }
    return rows;
  }

  // The references below are initialised from the book and from each other, so the order of these
  // members matters.
  host::Book book_;
  ISheet& sheet_ = book_.AddSheet(u"Sheet1", 1);
  ICells& cells_ = sheet_.Get<ICells>();
  ISheetLayout& layout_ = sheet_.Get<ISheetLayout>();
};

TEST_F(HostSheet, KeepsEveryKindOfValueAndOrdersCellsThatCameOutOfOrder) {
  const Cell last{{kLastRow, kLastColumn}, ErrorValue{ErrorCode::Spill, 5, true}, 0xFFFFFF};
  const Cell text{{7, 9}, TextValue{0xFFFFFFF0, true}, 3};
  const Cell entity{{7, 2}, DataTypeValue{4}};
  // Has no value, yet must still come back as a cell of its row.
  const Cell blank{{7, 3}, {}, 0};
  const Cell truth{{1, 4}, true, 1};
  // Differs from the next cell only in the wide flag and the column, so a store that drops the
  // flag is caught.
  const Cell wide{.address = {1, 5}, .value = 2.0, .format = 2, .wideNumber = true};
  const Cell narrow{{1, 6}, 2.0, 2};
  // The bottom corner goes in first, and {7, 9} is set twice: the later text must replace 1.5.
  for (const auto& cell :
       {last, Cell{text.address, 1.5}, text, entity, blank, truth, wide, narrow}) {
    cells_.SetCell(cell);
  }
  // Only a number can be wide.
  cells_.SetCell({.address = {1, 7}, .value = true, .wideNumber = true});
  const Cell wideTruth{{1, 7}, true};

  EXPECT_THAT(Rows(), ElementsAre(ElementsAre(truth, wide, narrow, wideTruth),
                                  ElementsAre(entity, blank, text), ElementsAre(last)));
  // Rows come first, then columns, both inclusive: row 1 comes from the truth cell, column 2 from
  // the entity in row 7.
  EXPECT_EQ(cells_.UsedRange(), (CellRange{1, kLastRow, 2, kLastColumn}));
  EXPECT_FALSE(cells_.FindCell({7, 4}));
  EXPECT_THROW(cells_.SetCell({{0, kColumnCount}}), yx_exception);
}

TEST_F(HostSheet, ACursorCanStartAtAnyRow) {
  const Cell first{{2, 1}, 1.0};
  const Cell second{{5, 0}, 2.0};
  const Cell third{{5, 3}, 3.0};
  const Cell last{{kLastRow, 0}, 4.0};
  // Out of order, so that the cells are ordered when the cursor is made.
  for (const auto& cell : {last, third, first, second}) cells_.SetCell(cell);

  EXPECT_THAT(Rows(-1),
              ElementsAre(ElementsAre(first), ElementsAre(second, third), ElementsAre(last)));
  // Row 3 holds no cells, so the cursor begins at the next row that does, row 5.
  EXPECT_THAT(Rows(3), ElementsAre(ElementsAre(second, third), ElementsAre(last)));
  EXPECT_THAT(Rows(5), ElementsAre(ElementsAre(second, third), ElementsAre(last)));
  EXPECT_THAT(Rows(kLastRow), ElementsAre(ElementsAre(last)));
  EXPECT_THAT(Rows(kRowCount), ElementsAre());
}

TEST_F(HostSheet, MembersKeepOnlyTheirValueOnceTheirAnchorIsReplaced) {
  const TokenVector formula{IntegerToken{1}};
  cells_.SetGroupAnchor({{0, 0}, 1.0}, formula, {FormulaGroup::Kind::Shared, {0, 0}, {0, 1, 0, 0}});
  // A member names its group by the address of the anchor, which is set before it.
  cells_.SetGroupMember({{1, 0}, 2.0}, {0, 0});
  EXPECT_TRUE(cells_.FindCell({1, 0})->formula);

  cells_.SetCell({{0, 0}, 3.0});
  const auto member = cells_.FindCell({1, 0});
  EXPECT_EQ(member->value, CellValue(2.0));
  EXPECT_FALSE(member->formula);
  EXPECT_EQ(member->group, nullptr);
}

// More kinds of flags than a small index tells apart, and cells that have none, come back as read.
TEST_F(HostSheet, EveryFormulaKeepsItsOwnFlagsAsRead) {
  const TokenVector formula{IntegerToken{1}};
  // Row 3 gives no flags, row 4 gives 0 and row 5 gives 0x8005. Over 1,000 rows that makes 428
  // different odd values besides 0.
  const auto flagsOf = [](i32 row) -> std::optional<u16> {
    if (row % 7 == 3) return std::nullopt;
    return static_cast<u16>(row % 2 == 0 ? 0 : 0x8000 + row);
  };
  constexpr i32 kRows = 1'000;
  cells_.SetGroupAnchor({.address = {0, 1}, .formulaFlagsAsRead = 5}, formula,
                        {FormulaGroup::Kind::Shared, {0, 1}, {0, kRows - 1, 1, 1}});
  for (i32 row = 0; row < kRows; ++row) {
    cells_.SetFormulaCell({.address = {row, 0}, .formulaFlagsAsRead = flagsOf(row)}, formula);
    // Row 0 of this column is the anchor, which keeps its own flags of 5.
    if (row > 0)
      cells_.SetGroupMember({.address = {row, 1}, .formulaFlagsAsRead = flagsOf(row)}, {0, 1});
  }
  for (i32 row = 0; row < kRows; ++row) {
    ASSERT_EQ(cells_.FindCell({row, 0})->formulaFlagsAsRead, flagsOf(row)) << row;
    ASSERT_EQ(cells_.FindCell({row, 1})->formulaFlagsAsRead,
              row == 0 ? std::optional<u16>(5) : flagsOf(row))
        << row;
  }
}

TEST_F(HostSheet, CountsTheFilledCellsThatTheRowsGive) {
  const TokenVector formula{IntegerToken{1}};
  cells_.SetCell({{0, 0}, {}, 4});  // A format alone fills nothing.
  cells_.SetFormulaCell({{0, 1}}, formula);
  cells_.SetGroupAnchor({{1, 0}, 1.0}, formula, {FormulaGroup::Kind::Shared, {1, 0}, {1, 3, 0, 0}});
  cells_.SetGroupMember({{2, 0}, 2.0}, {1, 0});
  cells_.SetGroupMember({{3, 0}}, {1, 0});
  cells_.SetCell({{4, 0}, true});
  // A formula cell counts once, as a formula, even when it has a value: {0, 1}, the anchor and its
  // two members make 4, and {4, 0} is the one value.
  EXPECT_EQ(cells_.CountFilledCells(), (FilledCellCounts{.values = 1, .formulas = 4}));

  // Cells that come again, out of order, replace the ones they find: the anchor loses its group,
  // whose members keep only their values, and a blank empties its place.
  cells_.SetCell({{1, 0}, 3.0});
  cells_.SetCell({{4, 0}});
  // The values are now 3.0 and the 2.0 left in {2, 0}; {3, 0} never had one, so it drops out of
  // both counts. Only {0, 1} is still a formula.
  EXPECT_EQ(cells_.CountFilledCells(), (FilledCellCounts{.values = 2, .formulas = 1}));
  cells_.SetCell({{5, 0}, 1.0});
  EXPECT_EQ(cells_.CountFilledCells(), (FilledCellCounts{.values = 3, .formulas = 1}));

  FilledCellCounts fromRows;
  const auto cursor = cells_.Rows();
  for (auto row = cursor->NextRow(); !row.empty(); row = cursor->NextRow()) {
    for (const auto& cell : row) {
      // The formula is tested first, so that a cell with both is not counted as a value too.
      if (cell.formula) {
        ++fromRows.formulas;
      } else if (!std::holds_alternative<std::monostate>(cell.value)) {
        ++fromRows.values;
      }
    }
  }
  EXPECT_EQ(cells_.CountFilledCells(), fromRows);
}

TEST_F(HostSheet, ALaterRunCutsTheOnesUnderIt) {
  const LineInfo wide{.size = 5000};
  const LineInfo folded{.size = 100, .outlineLevel = 3};
  layout_.SetColumns({0, 4, wide});
  layout_.SetColumns({5, 9, wide});
  layout_.SetColumns({12, 20, wide});
  layout_.SetColumns({2, 2, folded});
  layout_.SetColumns({8, 13, folded});

  // Column 2 splits the first run, and its rest, 3 to 4, joins 5 to 7 because their settings are
  // alike. The run from 8 to 13 trims both neighbours and fills the gap at 10 and 11.
  EXPECT_THAT(layout_.ColumnRuns(),
              ElementsAre(LineRun{0, 1, wide}, LineRun{2, 2, folded}, LineRun{3, 7, wide},
                          LineRun{8, 13, folded}, LineRun{14, 20, wide}));
  EXPECT_EQ(layout_.Column(13), folded);
  EXPECT_EQ(layout_.HighestColumnOutlineLevel(), 3);
}

}  // namespace
}  // namespace test
