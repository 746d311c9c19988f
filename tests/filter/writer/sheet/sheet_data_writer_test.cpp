/*
 * Saves whole workbooks in memory and compares the records of the sheet, shared strings and
 * metadata parts with ones built by hand. The SheetDataWriter tests fill a book through its
 * interfaces and save it, LargeSheetData doing so with enough rows to bring in several threads.
 * The CellWriter tests begin with a package of raw records instead, open and save it through
 * Resave, and expect the same bytes or the changes that the writer is meant to make. Expected
 * sheets follow the order of writing, which also sets the numbers of the shared strings.
 */
#include <bit>
#include <unordered_map>

#include <gmock/gmock.h>

#include "platform/text.h"
#include "sdk/cells.h"
#include "sdk/sheet_layout.h"
#include "sdk/strings.h"
#include "sdk/workbook.h"
#include "tests/support/cell_fixture.h"
#include "tests/support/round_trip.h"

namespace test {
namespace {

using testing::ElementsAre;

class SheetDataWriter : public testing::Test {
 protected:
  Records SavedSheet() { return Save(book_).RecordsOf(kSheetPart); }

  // The references below point into this book, so it has to be declared first, and a change made
  // through them shows in the next save.
  host::Book book_;
  ISheet& sheet_ = book_.AddSheet(u"Sheet1", 1);
  ICells& cells_ = sheet_.Get<ICells>();
  ISheetLayout& layout_ = sheet_.Get<ISheetLayout>();
};

/// A sheet of so many rows that they are written in bands on several threads, with a run of set
/// rows across the bands, rows without cells inside and outside it, shared strings used in no
/// order, and formulas of each row's own, a shared formula over many rows and quote-prefixed shared
/// strings, which enter the tables of the save, among the other cells.
class LargeSheetData : public SheetDataWriter {
 protected:
  static constexpr i32 kRows = 30'000;
  static constexpr i32 kSetFirst = 1'000;
  static constexpr i32 kSetLast = 20'999;
  static constexpr u32 kTexts = 997;

  static bool HasCells(i32 row) { return row % 7 != 3; }
  // Does not ask whether the row has cells, and neither does HasQuoted: row 10 fits here, but 10 %
  // 7 is 3, so callers skip rows without cells first.
  static bool HasFormula(i32 row) { return row % 5 == 0; }
  static bool HasQuoted(i32 row) { return row % 11 == 4; }
  static bool InGroup(i32 row) { return row >= kGroupFirst && row <= kGroupLast && HasCells(row); }
  static constexpr i32 kGroupFirst = 24'000;
  static constexpr i32 kGroupLast = 25'999;
  // Has to lie in a row with cells, or the members would name an anchor that is never set: 24000 %
  // 7 is 4, so it does.
  static constexpr CellAddress kAnchor{kGroupFirst, 4};
  /// The tokens of a formula of the one whole number.
  static std::string IntegerHex(i32 value) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex = "1e ";
    // Low byte first, as the file has it: 24000 is 0x5dc0 and gives "1e c05d". Two bytes are
    // enough for each row below kRows.
    for (const u32 byte : {value & 0xFF, (value >> 8) & 0xFF}) {
      hex += {kDigits[byte >> 4], kDigits[byte & 0xF]};
    }
    return hex;
  }
  // 997 is prime and does not divide 7919, so any 997 rows in succession name each text once, out
  // of order: rows 0, 1 and 2 name 0, 940 and 883.
  static u32 TextOf(i32 row) { return static_cast<u32>(row) * 7919 % kTexts; }
  static u32 QuotedTextOf(i32 row) { return (static_cast<u32>(row) * 31 + 5) % kTexts; }
  static WStr Text(u32 text) { return u"text " + FromUtf8(std::to_string(text)); }

  void SetUp() override {
    auto& strings = book_.Get<IStrings>();
    for (u32 text = 0; text < kTexts; ++text) ids_.push_back(strings.Identify({Text(text)}));
    layout_.SetRows({kSetFirst, kSetLast, {.size = 500, .customSize = true}});
    for (i32 row = 0; row < kRows; ++row) {
      if (!HasCells(row)) continue;
      cells_.SetCell({{row, 0}, TextValue{ids_[TextOf(row)]}});
      cells_.SetCell({{row, 1}, static_cast<double>(row)});
      if (HasFormula(row)) {
        cells_.SetFormulaCell({{row, 2}, 2.0}, TokenVector{IntegerToken{static_cast<u16>(row)}});
      }
      if (row == kAnchor.row) {
        cells_.SetGroupAnchor(
            {kAnchor, 3.0}, TokenVector{IntegerToken{7}},
            {FormulaGroup::Kind::Shared, kAnchor, {kGroupFirst, kGroupLast, 4, 4}});
      } else if (InGroup(row)) {
        cells_.SetGroupMember({{row, 4}, 3.0}, kAnchor);
      }
      if (HasQuoted(row)) {
        cells_.SetCell(
            {{row, 3}, TextValue{.string = ids_[QuotedTextOf(row)], .quotePrefix = true}});
      }
    }
  }

  std::vector<StringId> ids_;
};

TEST_F(LargeSheetData, ComesOutInOrderWithItsStringsNumberedByFirstUse) {
  const auto saved = Save(book_);
  const auto data = Block(saved.RecordsOf(kSheetPart), BrtBeginSheetData, BrtEndSheetData);
  // The format that the save made for a quote prefix, as its first such cell has it.
  const auto quoted = std::ranges::find_if(data, [](const Record& record) {
    return record.type == BrtCellIsst && record.body.at(0) == 3;
  });
  ASSERT_NE(quoted, data.end());
  // The format index starts after the four bytes of the column; only its low byte is taken, so the
  // index has to stay below 256.
  const u32 quotedXf = quoted->body.at(4);

  Records expected{{BrtBeginSheetData}};
  std::unordered_map<u32, u32> itemOfText;
  Records items;
  u32 uses = 0;
  for (i32 row = 0; row < kRows; ++row) {
    const bool set = row >= kSetFirst && row <= kSetLast;
    // A row with a set height is written without cells too, with a span count of 0: row 1004 gets
    // such a header, row 3 gets none.
    if (!HasCells(row) && !set) continue;
    auto header =
        Record{BrtRowHdr}.U32(row).Raw(set ? "00000000 f401 0020 00" : "00000000 2c01 0000 00");
    if (!HasCells(row)) {
      expected.push_back(header.U32(0));
      continue;
    }
    // One span from column 0 to the rightmost cell, so the cases are tried from the right: the
    // group in 4, quoted text in 3, the formula in 2, and the number in 1.
    expected.push_back(header.U32(1).U32(0).U32(InGroup(row)      ? 4
                                                : HasQuoted(row)  ? 3
                                                : HasFormula(row) ? 2
                                                                  : 1));
    // Has to be called in the order of the cells, since the first call for a text gives it the
    // next number, while uses counts every call. Rows 0, 1 and 2 take items 0, 1 and 2; row 3 has
    // no cells; row 4 takes 3 for its plain text and 4 for its quoted one.
    const auto itemOf = [&](u32 text) {
      ++uses;
      const auto [item, added] = itemOfText.try_emplace(text, items.size());
      if (added) items.push_back(StringItem(Text(text)));
      return item->second;
    };
    expected.push_back(CellRecord(BrtCellIsst, 0).U32(itemOf(TextOf(row))));
    // Whole numbers this small are exact in the short form of a double.
    const auto number = std::bit_cast<u64>(static_cast<double>(row)) >> 32;
    expected.push_back(CellRecord(BrtCellRk, 1).U32(static_cast<u32>(number)));
    if (HasFormula(row)) expected.push_back(FormulaCell(2, 2, IntegerHex(row)));
    if (HasQuoted(row)) {
      expected.push_back(CellRecord(BrtCellIsst, 3, quotedXf).U32(itemOf(QuotedTextOf(row))));
    }
    if (InGroup(row)) expected.push_back(MemberCell(4, 3, kAnchor.row, kAnchor.column));
    // The shared formula follows the record of its anchor cell at once and stands there only, once
    // for the whole range.
    if (row == kAnchor.row) {
      expected.push_back(
          Record{BrtShrFmla}.Rfx(kGroupFirst, kGroupLast, 4, 4).Formula(IntegerHex(7)));
    }
  }
  expected.push_back({BrtEndSheetData});

  ASSERT_EQ(data.size(), expected.size());
  for (size_t at = 0; at < data.size(); ++at) ASSERT_EQ(data[at], expected[at]) << "record " << at;

  EXPECT_EQ(
      saved.RecordsOf(kSharedStringsPart),
      Records{Record{BrtBeginSst}.U32(uses).U32(items.size())} + items + Records{{BrtEndSst}});
}

TEST_F(LargeSheetData, ACellThatFailsOnAnotherThreadFailsTheSave) {
  constexpr StringId kUnknownString = 100'000;
  // Row 29998 has no other cell, and the fixture made only 997 texts; the error met there has to
  // reach the caller of Save.
  cells_.SetCell({{kRows - 2, 5}, TextValue{.string = kUnknownString, .inCell = true}});
  EXPECT_EQ(ResultOf([&] { Save(book_); }), E_INVALIDARG);
}

TEST_F(SheetDataWriter, AnEmptySheetHasNoEmptyBlocksOrParts) {
  const auto saved = Save(book_);
  const auto records = saved.RecordsOf(kSheetPart);
  EXPECT_EQ(FirstOf(records, BrtWsDim), Record{BrtWsDim}.Zeros(16));
  // A sheet without a file behind it gives its default width, that of eight digits.
  const auto formatInfo = FirstOf(records, BrtWsFmtInfo).body;
  EXPECT_EQ(Bytes(formatInfo.begin(), formatInfo.begin() + 6), Hex("24090000 0800"));
  EXPECT_THAT(TypesOf(Block(records, BrtBeginSheetData, BrtEndSheetData)),
              ElementsAre(BrtBeginSheetData, BrtEndSheetData));
  EXPECT_THAT(AllOf(records, BrtBeginColInfos) + AllOf(records, BrtBeginMergeCells), ElementsAre());
  EXPECT_THAT(saved.Related(kWorkbookPart, PartKind::SharedStrings), ElementsAre());
  EXPECT_THAT(saved.Related(kWorkbookPart, PartKind::Metadata), ElementsAre());
}

TEST_F(SheetDataWriter, InterleavesRowsWithAndWithoutCells) {
  layout_.SetRows({2, 4, {.size = 500, .format = 0, .outlineLevel = 2, .customSize = true}});
  for (const CellAddress at :
       {CellAddress{0, 1}, {3, 2}, {3, 1023}, {3, 1024}, {3, 5000}, {9, 1}}) {
    cells_.SetCell({at, true});
  }

  const auto records = SavedSheet();
  // In the flags 0x62, 2 is the outline level, 0x20 the set height and 0x40 the given format,
  // which counts though it is format 0.
  const auto set = [](u32 row) { return Record{BrtRowHdr}.U32(row).Raw("00000000 f401 0062 00"); };
  const auto unset = [](u32 row) {
    return Record{BrtRowHdr}.U32(row).Raw("00000000 2c01 0000 00");
  };
  // Spans are cut at multiples of 1024 columns. In row 3, columns 2 and 1023 share a span, 1024
  // opens the next, and 5000, in the block from 4096, has its own: three spans.
  EXPECT_THAT(AllOf(records, BrtRowHdr),
              ElementsAre(unset(0).U32(1).U32(1).U32(1), set(2).U32(0),
                          set(3).U32(3).U32(2).U32(1023).U32(1024).U32(1024).U32(5000).U32(5000),
                          set(4).U32(0), unset(9).U32(1).U32(1).U32(1)));
  EXPECT_EQ(FirstOf(records, BrtWsDim), Record{BrtWsDim}.Rfx(0, 9, 1, 5000));
}

TEST_F(SheetDataWriter, MarksTheWidthsThatAreNotTheDefault) {
  layout_.SetDefaultColumn({.width = 2000});
  layout_.SetDefaultRow({.height = 255, .customHeight = true});
  layout_.SetColumns({0, 0, {.size = 2000, .collapsed = true}});
  layout_.SetColumns({1, 1, {.size = 2001}});
  layout_.SetColumns({2, 2, {.size = 2001, .customSize = true}});
  layout_.SetColumns({3, 9, {.size = 2001, .outlineLevel = 1, .hidden = true}});

  const auto records = SavedSheet();
  const auto columns = [](u32 first, u32 last, u32 width, u16 flags) {
    return Record{BrtColInfo}.U32(first).U32(last).U32(width).U32(0).U16(flags);
  };
  // Flag 2 marks a width other than the default 2000, and 4 is added where customSize is not set,
  // though not for the hidden range. So 2001 gives 6, with customSize 2, and hidden at level 1
  // gives 1 + 2 + 0x100.
  EXPECT_THAT(AllOf(records, BrtColInfo),
              ElementsAre(columns(0, 0, 2000, 0x1000), columns(1, 1, 2001, 6),
                          columns(2, 2, 2001, 2), columns(3, 9, 2001, 0x103)));
  EXPECT_EQ(FirstOf(records, BrtWsFmtInfo).body, Hex("d0070000 0800 ff00 0100 00 01"));
}

TEST_F(SheetDataWriter, MergedRangesAreSetUprightAndMustBeOnTheGrid) {
  layout_.Merge(RangeList{{5, 2, 1, 3}});
  EXPECT_THAT(Block(SavedSheet(), BrtBeginMergeCells, BrtEndMergeCells),
              ElementsAre(Record{BrtBeginMergeCells}.U32(1), Record{BrtMergeCell}.Rfx(2, 5, 1, 3),
                          Record{BrtEndMergeCells}));

  // Rows count from 0, so kRowCount is one past the last. Merge takes the range, and the save is
  // what refuses it.
  layout_.Merge(RangeList{{0, kRowCount, 0, 0}});
  EXPECT_EQ(ResultOf([&] { Save(book_); }), E_INVALIDARG);
}

TEST_F(SheetDataWriter, AHostThatFailsAmidTheCellsFailsTheSave) {
  constexpr StringId kUnknownString = 7;
  cells_.SetFormulaCell({{0, 0}, TextValue{kUnknownString}}, TokenVector{IntegerToken{2}});
  cells_.SetCell({{1, 0}, 1.0});
  EXPECT_EQ(ResultOf([&] { Save(book_); }), E_INVALIDARG);
}

TEST_F(SheetDataWriter, WritesAStandInForWhatTheFormatCannotHold) {
  cells_.SetFormulaCell({{0, 0}}, TokenVector{IntegerToken{2}});
  cells_.SetCell({{0, 1}, ErrorValue{ErrorCode::Calc}});
  cells_.SetCell({{0, 2}, -0.0});

  const auto cells = CellsOf(Save(book_));
  // A formula without a result is stored with 0, the Calc error becomes 0x0F, which is #VALUE!,
  // and negative zero loses its sign.
  EXPECT_EQ(FirstOf(cells, BrtFmlaNum), FormulaCell(0, 0, "1e 0200"));
  EXPECT_EQ(FirstOf(cells, BrtCellError), CellRecord(BrtCellError, 1).U8(0x0F));
  EXPECT_EQ(FirstOf(cells, BrtCellRk), CellRecord(BrtCellRk, 2).U32(0));
}

TEST(CellWriter, EveryKindOfCellComesBack) {
  constexpr u16 kAlwaysCalculate = 2;
  // All of these must come back byte for byte. 0x3FF80000 is the high half of 1.5, while
  // 0.7999999999999999 needs all eight bytes. 0x41EBAF80 is 3,715,891,200, too large for the
  // 30-bit whole numbers of the short form but exact as a shortened double.
  const Records cells = {
      CellRecord(BrtCellBlank, 0, kBoldXf),
      CellRecord(BrtCellRk, 1).U32(0x3FF80000),
      CellRecord(BrtCellReal, 2, kBoldXf).F64(0.7999999999999999),
      CellRecord(BrtCellBool, 3).U8(1),
      CellRecord(BrtCellError, 4).U8(0x07),
      CellRecord(BrtFmlaString, 5).Text(u"").U16(kAlwaysCalculate).Formula("17 0000"),
      // The bits of a formula's flags that mean nothing, as a file had them.
      CellRecord(BrtFmlaBool, 6).U8(1).U16(0x0011).Formula("1d 01"),
      CellRecord(BrtFmlaError, 7).U8(0x17).U16(0x8000).Formula("1c 17"),
      FormulaCell(8, 1.5, "44 03000000 01c0"),
      // The cell to the left plus $B$1, shared by two cells.
      MemberCell(9, 3, 3, 9),
      Record{BrtShrFmla}.Rfx(3, 3, 9, 10).Formula("4c 00000000 ffff 44 00000000 0100 03"),
      MemberCell(10, 4, 3, 9),
      CellRecord(BrtFmlaNum, 11).F64(5).U16(0x0010).Formula("01 03000000", "0b000000"),
      // The bits of the flags that mean nothing, as a file had them, and the bit to always
      // calculate that differs from the cell's.
      Record{BrtArrFmla}.Rfx(3, 3, 11, 12).U8(0xC7).Formula("65 00000000 00000000 00c0 01c0"),
      MemberCell(12, 6, 3, 11),
      // A large whole number in the short form of a double, and IFERROR(A1,B1) with its jumps.
      CellRecord(BrtCellRk, 13).U32(0x41EBAF80),
      FormulaCell(14, 1, "44 00000000 00c0  19 80 0700  44 00000000 01c0  19 08 0200  41 e001"),
      // A date that the file kept in eight bytes, though the short form holds it.
      CellRecord(BrtCellReal, 15).F64(40170.0),
  };
  EXPECT_EQ(CellsOf(Resave(PackageWithCells({.cells = Records{RowHeader(3)} + cells}))), cells);
}

TEST(CellWriter, FormulasKeepTheirSpacesAndLineBreaks) {
  // "= 1 +", a line break, and "B2" of a cell, or the cell below of a shared formula.
  const std::string spaces = "19 40 0601 1e 0100 19 40 0101";
  const Records cells = {
      FormulaCell(0, 2, spaces + "44 01000000 01c0 19 40 0001 03"),
      MemberCell(1, 2, 0, 1),
      Record{BrtShrFmla}.Rfx(0, 0, 1, 2).Formula(spaces + "4c 01000000 00c0 19 40 0001 03"),
      MemberCell(2, 2, 0, 1),
  };
  const auto package = PackageWithCells({.cells = Records{RowHeader(0)} + cells});
  EXPECT_EQ(CellsOf(Resave(package)), cells);

  const auto book = Open(package);
  const auto& sheet = book->Sheet(0).Get<ICells>();
  TokenVector tokens;
  sheet.ReadFormula(sheet.FindCell({0, 0})->formula.value(), tokens);
  // Token 1 is the number, so the spaces before the formula come at 0 and the line break at 2.
  EXPECT_EQ(tokens.at(0), Token(SpaceToken{SpaceKind::SpacesBeforeFormula, 1}));
  EXPECT_EQ(tokens.at(2), Token(SpaceToken{SpaceKind::LineBreaks, 1}));
}

TEST(CellWriter, SharesStringsByTextAndRunsInOrderOfUse) {
  const auto cell = [](u32 column, u32 item) { return CellRecord(BrtCellIsst, column).U32(item); };
  // The text that a cell keeps for itself stays there.
  const auto inCell = CellRecord(BrtCellSt, 3).Text(u"text");
  // The cells use items 3, 1 and 2 of the file. Item 3 comes first and becomes 0; 1 and 2 have the
  // same text without runs and share 1; item 0 is not used and goes. Of the two runs at character
  // 2, the later one counts, so three runs are left.
  const auto saved =
      Resave(PackageWithCells({.cells = {RowHeader(0), cell(0, 3), cell(1, 1), cell(2, 2), inCell}},
                              {StringItem(u"unused"), StringItem(u"text"), StringItem(u"text"),
                               StringItem(u"text", {{0, 0}, {2, 0}, {2, kBoldFont}, {3, 0}})}));

  EXPECT_THAT(CellsOf(saved), ElementsAre(cell(0, 0), cell(1, 1), cell(2, 1), inCell));
  EXPECT_THAT(saved.RecordsOf(kSharedStringsPart),
              ElementsAre(Record{BrtBeginSst}.U32(3).U32(2),
                          StringItem(u"text", {{0, 0}, {2, kBoldFont}, {3, 0}}),
                          StringItem(u"text"), Record{BrtEndSst}));
}

TEST(CellWriter, InlineRichTextsKeepTheirRunsAndTheirRecord) {
  // Runs at 0 and 6 in two fonts, a text in the form that has room for runs but has none, and one
  // whose first run starts after its first character.
  const auto rich = [](u32 column, WStrView text, std::initializer_list<std::pair<u16, u16>> runs) {
    return CellRecord(BrtCellRString, column).Raw(ByteView(StringItem(text, runs).body));
  };
  const Records cells = {rich(0, u"Hello World", {{0, 0}, {6, kBoldFont}}), rich(1, u"plain", {}),
                         rich(2, u"late", {{2, kBoldFont}})};
  const auto package = PackageWithCells({.cells = Records{RowHeader(0)} + cells});
  const auto saved = Resave(package);
  EXPECT_EQ(CellsOf(saved), cells);
  // The book keeps these texts among its strings, as the id below shows, but a text that stays in
  // its cell must not bring in the shared part.
  EXPECT_FALSE(saved.parts.contains(kSharedStringsPart));

  const auto book = Open(package);
  const auto text = std::get<TextValue>(book->Sheet(0).Get<ICells>().FindCell({0, 0})->value);
  EXPECT_EQ(book->Get<IStrings>().String(text.string),
            (RichText{u"Hello World", {{0, 0}, {6, kBoldFont}}}));
}

TEST(CellWriter, AQuotePrefixSurvives) {
  const auto saved = Resave(PackageWithCells(
      {.cells = {RowHeader(0), CellRecord(BrtCellSt, 0, kQuotePrefixXf).Text(u"007"),
                 CellRecord(BrtCellSt, 1).Text(u"007")}}));

  const auto book = Open(saved);
  const auto& cells = book->Sheet(0).Get<ICells>();
  EXPECT_TRUE(std::get<TextValue>(cells.FindCell({0, 0})->value).quotePrefix);
  EXPECT_FALSE(std::get<TextValue>(cells.FindCell({0, 1})->value).quotePrefix);
}

TEST_F(SheetDataWriter, TheAnchorOfADynamicArrayRefersToTheMetadataPart) {
  cells_.SetGroupAnchor({{0, 0}, 2.0}, TokenVector{IntegerToken{2}},
                        {FormulaGroup::Kind::Array, {0, 0}, {0, 0, 0, 1}, true});
  cells_.SetGroupMember({{0, 1}, 2.0}, {0, 0});

  const auto saved = Save(book_);
  // The metadata index stands before the anchor alone, and the second cell of the array has none.
  // Index 1 counts from 1 and leads to the BrtMdb below, whose pair 1 and 0 names the first type,
  // XLDAPR, and entry 0 of its block.
  EXPECT_THAT(CellsOf(saved),
              ElementsAre(Record{BrtCellMeta}.U32(1), MemberCell(0, 2, 0, 0),
                          Record{BrtArrFmla}.Rfx(0, 0, 0, 1).U8(0).Formula("1e 0200"),
                          MemberCell(1, 2, 0, 0)));
  EXPECT_EQ(saved.RecordsOf(kMetadataPart),
            (Records{{BrtBeginMetadata},
                     Record{BrtBeginEsmdtinfo}.U32(1),
                     Record{BrtMdtinfo}.U32(0xD86AC0B0).U32(120000).Text(u"XLDAPR"),
                     {BrtEndEsmdtinfo},
                     Record{BrtBeginEsfmd}.U32(1).Text(u"XLDAPR"),
                     {BrtBeginFmd},
                     Record{BrtFRTBegin}.U32(0x20002),
                     {BrtBeginDynamicArrayPr},
                     Record{BrtEndDynamicArrayPr}.U16(1),
                     {BrtFRTEnd},
                     {BrtEndFmd},
                     {BrtEndEsfmd},
                     Record{BrtBeginEsmdb}.U32(1).U32(1),
                     Record{BrtMdb}.U32(1).U32(1).U32(0),
                     {BrtEndEsmdb},
                     {BrtEndMetadata}}));
}

}  // namespace
}  // namespace test
