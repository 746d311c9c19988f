/*
 * Tests how the records for a sheet's rows, columns, default sizes, merged cells and declared
 * range become an ISheetLayout, and which records a save makes of them. Small builders put
 * together raw records, a package is made around them and opened, and the layout is then queried.
 * Where saving matters, Resave turns the package into a new one, whose records are compared with
 * the expected ones. Flag words are written as plain numbers, so a test can also set bits for
 * which the layout has no member.
 */
#include <gmock/gmock.h>

#include "sdk/sheet_layout.h"
#include "tests/support/cell_fixture.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;

// The two row bits belong to the flags of BrtRowHdr, the column bit to those of BrtColInfo. The
// words are not interchangeable: 0x0002 in a row asks for room below for a thick border.
constexpr u16 kRowHidden = 0x1000;
constexpr u16 kRowHasFormat = 0x4000;
constexpr u16 kColumnUserSet = 0x0002;

// The closing zero is the count of column spans, so a row made here announces none. A row that
// needs spans has to be built by hand, as in the save test.
Record Row(u32 row, u32 xf, u16 height, u16 flags) {
  return Record{BrtRowHdr}.U32(row).U32(xf).U16(height).U16(flags).U8(0).U32(0);
}

// The width is fixed at 3000, counted in 256ths of a digit, or about 11.7 digits. Tests expect it
// back unchanged as the size.
Record Columns(u32 first, u32 last, u32 xf, u16 flags) {
  return Record{BrtColInfo}.U32(first).U32(last).U32(3000).U32(xf).U16(flags);
}

// The -1 stands for a default width that the file leaves unset, so the column width has to be
// worked out from the 8 digits that follow.
Record FormatInfo(u16 height, u16 flags) {
  return Record{BrtWsFmtInfo}.I32(-1).U16(8).U16(height).U16(flags).U16(0);
}

class SheetLayoutReader : public testing::Test {
 protected:
  // The layout belongs to the book held in book_, which the next call replaces. A reference from
  // an earlier call must not be used after that.
  const ISheetLayout& Read(const SheetFixture& sheet) {
    book_ = Open(PackageWithCells(sheet));
    return book_->Sheet(0).Get<ISheetLayout>();
  }

 private:
  std::unique_ptr<host::Book> book_;
};

TEST_F(SheetLayoutReader, FillsInWhatTheDefaultsLeaveOpen) {
  // A default height of 0 is filled in as 285 twips, or 14.25 points, when no flag is set. With
  // one of the four lowest bits set, the 0 is taken as meant.
  const std::pair<u16, u32> heightsByFlags[] = {{0, 285}, {1, 0}, {2, 0}, {4, 0}, {8, 0}};
  for (const auto& [flags, height] : heightsByFlags) {
    EXPECT_EQ(Read({.before = {FormatInfo(0, flags)}}).GetDefaultRow().height, height) << flags;
  }

  // Row 0 gives no height and is not hidden, so it takes the default of 400; its bold format does
  // not count, because kRowHasFormat is not set. Row 1 has that bit, but its xf 99 comes back as
  // format 0, and as a hidden row it keeps a size of 0.
  const auto& layout =
      Read({.before = {FormatInfo(400, 0)},
            .cells = {Row(0, kBoldXf, 0, 0), Row(1, 99, 0, kRowHidden | kRowHasFormat)}});
  EXPECT_EQ(layout.Row(0), (LineInfo{.size = 400, .flagsAsRead = 0}));
  EXPECT_EQ(
      layout.Row(1),
      (LineInfo{
          .size = 0, .format = 0, .hidden = true, .flagsAsRead = kRowHidden | kRowHasFormat}));
  // Eight digits of an 11-point font make the usual column of 64 pixels.
  EXPECT_EQ(layout.DefaultColumnWidth(), 2340u);
  // A pixel is 15 twips, which makes 960 here. The 2340 above is the same 64 pixels in 256ths of a
  // 7-pixel digit: 64 * 256 / 7 is 2340.57, and the fraction is dropped.
  EXPECT_EQ(layout.ColumnWidthInTwips(0), 64u * 15);
}

TEST_F(SheetLayoutReader, TheDefaultColumnFollowsTheDigitsOfTheDefaultFont) {
  // Eight digits of 11-point Arial, 8 pixels each, make a column of 72 pixels.
  auto package = MakePackage({.sheets = {{.before = {FormatInfo(0, 0)}}}});
  package.Set(kStylesPart, Records{{BrtBeginStyleSheet}, FontRecord(u"Arial")} + CellXfs({{}}) +
                               Records{{BrtEndStyleSheet}});
  // Opened directly, since Read takes a sheet's fixture and has no place for other styles. The
  // book has to outlive the layout taken from it.
  const auto book = Open(package);
  const auto& layout = book->Sheet(0).Get<ISheetLayout>();
  // This is 2304, less than the 2340 of the usual font although the column is wider in pixels,
  // because the unit grows with the digit.
  EXPECT_EQ(layout.DefaultColumnWidth(), 72u * 256 / 8);
  EXPECT_EQ(layout.ColumnWidthInTwips(3), 72u * 15);
}

TEST_F(SheetLayoutReader, KeepsWhatIsOnTheGrid) {
  const auto merge = [](u32 firstColumn, u32 lastColumn) {
    return Record{BrtMergeCell}.Rfx(0, kLastRow, firstColumn, lastColumn);
  };
  // The first column record runs backwards and the last lies wholly beyond the grid, so neither
  // leaves a run. The middle one starts on the grid and is cut off at its last column.
  const auto& layout = Read({
      .before = {Columns(3, 2, 0, 0), Columns(5, 20'000, kBoldXf, 6),
                 Columns(20'001, 20'002, 0, 0)},
      .after = {merge(1, kColumnCount), merge(2, 1), merge(1, kLastColumn), {BrtEndMergeCells}},
  });

  // Records are numbered from 1, and the one that was dropped takes no number: the second record
  // in the file has fileRecord 1. Flags of 6 are the bits for a custom size (2) and a best fit
  // (4).
  EXPECT_THAT(layout.ColumnRuns(), ElementsAre(LineRun{5,
                                                       kLastColumn,
                                                       {.size = 3000,
                                                        .format = kBoldXf,
                                                        .customSize = true,
                                                        .bestFit = true,
                                                        .fileRecord = 1,
                                                        .flagsAsRead = 6}}));
  // Three merges leave a single range, which ends on the last column. The backwards one, from
  // column 2 to 1, adds nothing.
  EXPECT_THAT(layout.MergedRanges(), ElementsAre(CellRange{0, kLastRow, 1, kLastColumn}));
}

// Yet the two records stay apart, as the file had them.
TEST_F(SheetLayoutReader, AColumnInACopyOfTheFirstXfHasNoFormatOfItsOwn) {
  auto package = MakePackage({.sheets = {{.before = {Columns(1, 1, 1, kColumnUserSet),
                                                     Columns(2, 9, 0, kColumnUserSet)}}}});
  package.Set(kStylesPart, Records{{BrtBeginStyleSheet}, FontRecord(u"Arial")} + CellXfs({{}, {}}) +
                               Records{{BrtEndStyleSheet}});

  // No format is expected, although the first record names xf 1: that xf equals xf 0, so it says
  // nothing that the default does not.
  const LineInfo column{.size = 3000,
                        .customSize = true,
                        .bestFit = false,
                        .fileRecord = 1,
                        .flagsAsRead = kColumnUserSet};
  // Apart from the columns they cover, the two runs differ in this number alone.
  auto second = column;
  second.fileRecord = 2;
  EXPECT_THAT(Open(package)->Sheet(0).Get<ISheetLayout>().ColumnRuns(),
              ElementsAre(LineRun{1, 1, column}, LineRun{2, 9, second}));
  // The first column was stored with xf 1 and is saved with xf 0, while its range and flags stay
  // as they were.
  EXPECT_THAT(AllOf(Resave(package).RecordsOf(SheetPartName(1)), BrtColInfo),
              ElementsAre(Columns(1, 1, 0, kColumnUserSet), Columns(2, 9, 0, kColumnUserSet)));
}

TEST_F(SheetLayoutReader, ASaveKeepsTheDefaultsAndTheFlagsOfRowsAndColumns) {
  // A default width that the file leaves unset, a base of 10 digits, thick bottom borders, and the
  // default descent in a block of alternate content, which older readers skip.
  const Records defaults = {
      {BrtACBegin, Hex("0100 020e0080")},
      Record{BrtWsFmtInfoEx14}.U16(5),
      {BrtACEnd},
      Record{BrtWsFmtInfo}.I32(-1).U16(10).U16(300).U16(0x8018).U16(0),
  };
  // Hidden without a width of its own; fitted to its content by the user, and not.
  // Phonetic text shown, and bits that nothing uses.
  const Records columns = {Columns(0, 0, 0, 0x0001), Columns(1, 1, 0, 0x0006),
                           Columns(2, 2, 0, 0x0004), Columns(3, 3, 0, 0x0008),
                           Columns(4, 4, 0, 0x8890)};
  // Room for a thick border above, below; bits that nothing uses and phonetic text shown; room
  // above and below, in the row that has a cell.
  const Records rows = {
      Row(0, 0, 300, 0x0001), Row(1, 0, 300, 0x0002), Row(2, 0, 300, 0x8090),
      Record{BrtRowHdr}.U32(3).U32(0).U16(300).U16(0).U8(0x81).U32(0),
      Record{BrtRowHdr}.U32(4).U32(0).U16(300).U16(0x2003).U8(0).U32(1).U32(1).U32(1)};
  // Formatted empty rows and columns around the cell.
  const auto dimension = Record{BrtWsDim}.Rfx(0, 9, 0, 4);
  const auto package =
      PackageWithCells({.before = Records{dimension} + defaults + Records{{BrtBeginColInfos}} +
                                  columns + Records{{BrtEndColInfos}},
                        .cells = rows + Records{CellRecord(BrtCellBool, 1).U8(1)}});

  const auto book = Open(package);
  const auto& layout = book->Sheet(0).Get<ISheetLayout>();
  EXPECT_EQ(layout.GetDefaultColumn(), (DefaultColumn{std::nullopt, 10, true}));
  // With the width unset, the result must follow from the 10 digits of this file and not from the
  // usual 8.
  EXPECT_EQ(layout.DefaultColumnWidth(), layout.WidthOfDigits(10));
  // The descent comes from BrtWsFmtInfoEx14 and the rest from BrtWsFmtInfo, so one default row is
  // put together from two records.
  EXPECT_EQ(layout.GetDefaultRow(),
            (DefaultRow{.height = 300, .thickBottom = true, .descent = 5, .flagsAsRead = 0x8018}));
  // Of 0x2003, bit 0 gives the room above, bit 1 the room below and 0x2000 the custom size.
  EXPECT_EQ(layout.Row(4), (LineInfo{.size = 300,
                                     .customSize = true,
                                     .thickTop = true,
                                     .thickBottom = true,
                                     .flagsAsRead = 0x2003}));
  // Bit 0x0004 alone means a best fit without a custom size, yet the stored width still counts.
  EXPECT_EQ(layout.Column(2),
            (LineInfo{.size = 3000, .bestFit = true, .fileRecord = 3, .flagsAsRead = 0x0004}));

  const auto saved = Resave(package).RecordsOf(SheetPartName(1));
  EXPECT_EQ(FirstOf(saved, BrtWsDim), dimension);
  // The block is compared as a whole, so the order matters too: the alternate content has to come
  // out before BrtWsFmtInfo.
  EXPECT_EQ(Block(saved, BrtACBegin, BrtWsFmtInfo), defaults);
  EXPECT_EQ(AllOf(saved, BrtColInfo), columns);
  EXPECT_EQ(AllOf(saved, BrtRowHdr), rows);
}

// The range that a sheet declares comes back whether or not it has cells, and takes in those it
// has.
TEST_F(SheetLayoutReader, KeepsTheDeclaredRangeWithOrWithoutCells) {
  const auto dimension = [](i32 firstRow, i32 lastRow, i32 firstColumn, i32 lastColumn) {
    return Record{BrtWsDim}.Rfx(firstRow, lastRow, firstColumn, lastColumn);
  };
  const Records cellAtC3 = {RowHeader(2), CellRecord(BrtCellBool, 2).U8(1)};
  // An empty row inside the range changes nothing. A cell outside it does: C3 is row 2, column 2
  // counted from 0, so a declared range of A1 alone grows to rows 0 to 2 and columns 0 to 2.
  const struct {
    Record declared;
    Records cells;
    Record saved;
  } cases[] = {
      {dimension(1, 4, 1, 3), {}, dimension(1, 4, 1, 3)},
      {dimension(1, 4, 1, 3), {RowHeader(2)}, dimension(1, 4, 1, 3)},
      {dimension(0, 0, 0, 0), {}, dimension(0, 0, 0, 0)},
      {dimension(0, 0, 0, 0), cellAtC3, dimension(0, 2, 0, 2)},
  };
  for (const auto& [declared, cells, saved] : cases) {
    const auto package = PackageWithCells({.before = {declared}, .cells = cells});
    EXPECT_EQ(FirstOf(Resave(package).RecordsOf(SheetPartName(1)), BrtWsDim), saved);
  }
}

TEST_F(SheetLayoutReader, TellsOfARowThatOnlyRepeatsTheColumnFormats) {
  const auto blank = [](u32 column, u32 xf) { return CellRecord(BrtCellBlank, column, xf); };
  // The answer is true when each column with a format has a blank cell in that same format. It
  // turns false if column 2 has no cell, if its blank has another format, or if the row also holds
  // a value.
  const std::pair<Records, bool> cases[] = {
      {{blank(1, kBoldXf), blank(2, kBoldXf)}, true},
      {{blank(1, kBoldXf)}, false},
      {{blank(1, kBoldXf), blank(2, 0)}, false},
      {{blank(1, kBoldXf), blank(2, kBoldXf), CellRecord(BrtCellBool, 3).U8(1)}, false},
  };
  for (const auto& [cells, repeats] : cases) {
    // The row claims xf 0 as its own format, which differs from the bold of columns 1 and 2, so
    // the blanks are what brings the bold back.
    const auto& layout = Read({.before = {Columns(1, 2, kBoldXf, 0)},
                               .cells = Records{Row(0, 0, 300, kRowHasFormat)} + cells});
    EXPECT_EQ(layout.Row(0).repeatsColumnFormats, repeats) << testing::PrintToString(cells);
  }
}

}  // namespace
}  // namespace test
