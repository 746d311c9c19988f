#include <gmock/gmock.h>

#include "sdk/sheet_layout.h"
#include "tests/support/cell_fixture.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;

constexpr u16 kRowHidden = 0x1000;
constexpr u16 kRowHasFormat = 0x4000;
constexpr u16 kColumnUserSet = 0x0002;

Record Row(u32 row, u32 xf, u16 height, u16 flags) {
  return Record{BrtRowHdr}.U32(row).U32(xf).U16(height).U16(flags).U8(0).U32(0);
}

Record Columns(u32 first, u32 last, u32 xf, u16 flags) {
  return Record{BrtColInfo}.U32(first).U32(last).U32(3000).U32(xf).U16(flags);
}

Record FormatInfo(u16 height, u16 flags) {
  return Record{BrtWsFmtInfo}.I32(-1).U16(8).U16(height).U16(flags).U16(0);
}

class SheetLayoutReader : public testing::Test {
 protected:
  const ISheetLayout& Read(const SheetFixture& sheet) {
    book_ = Open(PackageWithCells(sheet));
    return book_->Sheet(0).Get<ISheetLayout>();
  }

 private:
  std::unique_ptr<host::Book> book_;
};

TEST_F(SheetLayoutReader, FillsInWhatTheDefaultsLeaveOpen) {
  const std::pair<u16, u32> heightsByFlags[] = {{0, 285}, {1, 0}, {2, 0}, {4, 0}, {8, 0}};
  for (const auto& [flags, height] : heightsByFlags) {
    EXPECT_EQ(Read({.before = {FormatInfo(0, flags)}}).GetDefaultRow().height, height) << flags;
  }

  const auto& layout =
      Read({.before = {FormatInfo(400, 0)},
            .cells = {Row(0, kBoldXf, 0, 0), Row(1, 99, 0, kRowHidden | kRowHasFormat)}});
  EXPECT_EQ(layout.Row(0), (LineInfo{.size = 400}));
  EXPECT_EQ(layout.Row(1), (LineInfo{.size = 0, .format = 0, .hidden = true}));
  // Eight digits of an 11-point font make the usual column of 64 pixels.
  EXPECT_EQ(layout.DefaultColumnWidth(), 2340u);
  EXPECT_EQ(layout.ColumnWidthInTwips(0), 64u * 15);
}

TEST_F(SheetLayoutReader, TheDefaultColumnFollowsTheDigitsOfTheDefaultFont) {
  // Eight digits of 11-point Arial, 8 pixels each, make a column of 72 pixels.
  auto package = MakePackage({.sheets = {{.before = {FormatInfo(0, 0)}}}});
  package.Set(kStylesPart, Records{{BrtBeginStyleSheet}, FontRecord(u"Arial")} + CellXfs({{}}) +
                               Records{{BrtEndStyleSheet}});
  const auto book = Open(package);
  const auto& layout = book->Sheet(0).Get<ISheetLayout>();
  EXPECT_EQ(layout.DefaultColumnWidth(), 72u * 256 / 8);
  EXPECT_EQ(layout.ColumnWidthInTwips(3), 72u * 15);
}

TEST_F(SheetLayoutReader, KeepsWhatIsOnTheGrid) {
  const auto merge = [](u32 firstColumn, u32 lastColumn) {
    return Record{BrtMergeCell}.Rfx(0, kLastRow, firstColumn, lastColumn);
  };
  const auto& layout = Read({
      .before = {Columns(3, 2, 0, 0), Columns(5, 20'000, kBoldXf, 6),
                 Columns(20'001, 20'002, 0, 0)},
      .after = {merge(1, kColumnCount), merge(2, 1), merge(1, kLastColumn), {BrtEndMergeCells}},
  });

  EXPECT_THAT(layout.ColumnRuns(), ElementsAre(LineRun{5, kLastColumn, {3000, kBoldXf}}));
  EXPECT_THAT(layout.MergedRanges(), ElementsAre(CellRange{0, kLastRow, 1, kLastColumn}));
}

TEST_F(SheetLayoutReader, AColumnInACopyOfTheFirstXfHasNoFormatOfItsOwn) {
  auto package = MakePackage({.sheets = {{.before = {Columns(1, 1, 1, kColumnUserSet),
                                                     Columns(2, 9, 0, kColumnUserSet)}}}});
  package.Set(kStylesPart, Records{{BrtBeginStyleSheet}, FontRecord(u"Arial")} + CellXfs({{}, {}}) +
                               Records{{BrtEndStyleSheet}});

  EXPECT_THAT(Open(package)->Sheet(0).Get<ISheetLayout>().ColumnRuns(),
              ElementsAre(LineRun{1, 9, {.size = 3000, .customSize = true}}));
  EXPECT_THAT(AllOf(Resave(package).RecordsOf(SheetPartName(1)), BrtColInfo),
              ElementsAre(Columns(1, 9, 0, kColumnUserSet)));
}

TEST_F(SheetLayoutReader, TellsOfARowThatOnlyRepeatsTheColumnFormats) {
  const auto blank = [](u32 column, u32 xf) { return CellRecord(BrtCellBlank, column, xf); };
  const std::pair<Records, bool> cases[] = {
      {{blank(1, kBoldXf), blank(2, kBoldXf)}, true},
      {{blank(1, kBoldXf)}, false},
      {{blank(1, kBoldXf), blank(2, 0)}, false},
      {{blank(1, kBoldXf), blank(2, kBoldXf), CellRecord(BrtCellBool, 3).U8(1)}, false},
  };
  for (const auto& [cells, repeats] : cases) {
    const auto& layout = Read({.before = {Columns(1, 2, kBoldXf, 0)},
                               .cells = Records{Row(0, 0, 300, kRowHasFormat)} + cells});
    EXPECT_EQ(layout.Row(0).repeatsColumnFormats, repeats) << testing::PrintToString(cells);
  }
}

}  // namespace
}  // namespace test
