/*
 * Checks how the cells of a worksheet part and the shared strings they name are read, and in
 * several tests how they are saved again. A test builds a package from raw records, opens it
 * through `Opened` or `Open`, and looks at the values, texts, formulas and groups the book then
 * reports. Malformed input falls into two classes here: a record that cannot be used costs just
 * itself or its formula, while a part that breaks off makes the whole opening fail with
 * `kDamagedPart`. Round trips go through `Resave` and compare whole records, so a changed byte in
 * a body counts as a failure.
 */
#include <gmock/gmock.h>

#include "platform/injected_cancel.h"
#include "platform/text.h"
#include "sdk/cells.h"
#include "sdk/hyperlinks.h"
#include "sdk/results.h"
#include "sdk/sheet_properties.h"
#include "tests/support/cell_fixture.h"
#include "tests/support/round_trip.h"

namespace test {
namespace {

using testing::ElementsAre;

// The upper half of the double 1.0. An RK number keeps its two lowest bits for flags, and both are
// clear here, so the cell reads as exactly 1.0.
constexpr u32 kRkOne = 0x3FF00000;
// One integer token, 0x1E, followed by the value 2 in two little-endian bytes: the smallest
// formula here that can be read without an error.
constexpr std::string_view kConstantTwo = "1e 0200";

Record One(u32 column) { return CellRecord(BrtCellRk, column).U32(kRkOne); }
// A short record has no column field. These four zero bytes are the cell's format and flags, and
// the value goes straight after them.
Record Short(u16 type) { return Record{type}.U32(0); }

/// The first sheet of an opened package.
class Opened {
 public:
  explicit Opened(const Package& package) : book_(Open(package)) {}
  // Delegates with the records as the content of the sheet's cell table and with no shared
  // strings, so a cell that names a string by index finds none.
  explicit Opened(const Records& cells) : Opened(PackageWithCells({.cells = cells})) {}

  const ICells& Cells() const { return book_->Sheet(0).Get<ICells>(); }
  // Expects a cell at the address; a test that must show a cell's absence goes through `Addresses`
  // instead.
  StoredCell At(i32 row, i32 column) const { return Cells().FindCell({row, column}).value(); }

  // Follows the string id in the cell to the book's table, so it works for shared and inline texts
  // alike. The reference points into the book and must not outlive this object; a cell that holds
  // no text makes `std::get` throw.
  const RichText& TextAt(i32 row, i32 column) const {
    return book_->Get<IStrings>().String(std::get<TextValue>(At(row, column).value).string);
  }

  std::vector<CellAddress> Addresses() const {
    std::vector<CellAddress> addresses;
    const auto cursor = Cells().Rows();
    // An empty row is the cursor's end mark, not a row without cells.
    for (auto row = cursor->NextRow(); !row.empty(); row = cursor->NextRow()) {
      for (const auto& cell : row) addresses.push_back(cell.address);
    }
    return addresses;
  }

 private:
  std::unique_ptr<host::Book> book_;
};

TEST(CellReader, ShortRecordsContinueTheRow) {
  // The first short record has no cell before it to continue from and is dropped. The formula cell
  // names column 5, and each short record after it takes the next column, from 6 for the RK number
  // to 12 for the shared string. The used range therefore starts at 5, not at 0. The boolean byte
  // 2 also shows that a nonzero value other than 1 reads as true.
  const Opened sheet(PackageWithCells(
      {.cells = {RowHeader(2), Short(BrtShortRk).U32(kRkOne), FormulaCell(5, 2, kConstantTwo),
                 Short(BrtShortRk).U32(kRkOne), Short(BrtShortReal).F64(0.1),
                 Short(BrtShortBool).U8(2), Short(BrtShortError).U8(0x2B), Short(BrtShortBlank),
                 Short(BrtShortSt).Text(u"inline"), Short(BrtShortIsst).U32(0)}},
      {StringItem(u"shared")}));

  EXPECT_EQ(sheet.Cells().UsedRange(), (CellRange{2, 2, 5, 12}));
  EXPECT_EQ(sheet.At(2, 6).value, CellValue(1.0));
  EXPECT_EQ(sheet.At(2, 7).value, CellValue(0.1));
  EXPECT_EQ(sheet.At(2, 8).value, CellValue(true));
  EXPECT_EQ(sheet.At(2, 9).value, CellValue(ErrorValue{ErrorCode::NotAvailable}));
  EXPECT_EQ(sheet.At(2, 10).value, CellValue());
  EXPECT_EQ(sheet.TextAt(2, 11).text, u"inline");
  EXPECT_EQ(sheet.TextAt(2, 12).text, u"shared");
}

TEST(CellReader, DropsCellsThatHaveNoPlaceOrNoValue) {
  // A row header one byte too short. The blank after it must not fall into the row that was open
  // before.
  auto cutHeader = RowHeader(1);
  cutHeader.body.pop_back();
  const auto blank = CellRecord(BrtCellBlank, 0);
  // Two cells survive: column 0 and the last column of row 0. The others fail one by one: a cell
  // before the table, a cell before its first row header, a real with four of its eight bytes, an
  // index into no strings, a short record past the last column, a column out of range, a blank
  // after the cut header, a blank in a row one past the last, and a blank in a block after the
  // table.
  const Opened sheet(PackageWithCells({
      .before = {RowHeader(9), One(0)},
      .cells = {One(7), RowHeader(0), One(0), CellRecord(BrtCellReal, 1).U32(0),
                CellRecord(BrtCellIsst, 2).U32(0), One(kLastColumn), Short(BrtShortBlank),
                One(0xFFFFFFFF), cutHeader, blank, RowHeader(kRowCount), blank, RowHeader(0)},
      .after = {Record{BrtFRTBegin}.U32(0), blank, {BrtFRTEnd}},
  }));

  EXPECT_THAT(sheet.Addresses(), ElementsAre(CellAddress{0, 0}, CellAddress{0, kLastColumn}));
  // Several dropped blanks name column 0, so the value shows that none of them took the place of
  // the cell there.
  EXPECT_EQ(sheet.At(0, 0).value, CellValue(1.0));
}

TEST(CellReader, ASheetWithoutItsEndIsDamaged) {
  // Either nothing follows the beginning, or the sheet's end comes after the end of a book. The
  // second must fail too: an end that stands behind a foreign end does not close the sheet.
  for (const auto& ending : {Records{}, Records{{BrtEndBook}, {BrtEndSheet}}}) {
    auto package = MakePackage();
    package.Set(kSheetPart, Records{{BrtBeginSheet}} + ending);
    EXPECT_EQ(ResultOf([&] { Open(package); }), kDamagedPart);
  }
}

TEST(CellReader, ASheetCutInsideItsCellsIsDamaged) {
  // Here the cell table is still open when the records stop, so the cells already read must not
  // pass for a complete sheet.
  const Records cells{{BrtBeginSheet}, {BrtBeginSheetData}, RowHeader(0), One(0), One(1)};
  for (const auto& ending : {Records{}, Records{{BrtEndBook}, {BrtEndSheet}}}) {
    auto package = MakePackage();
    package.Set(kSheetPart, cells + ending);
    EXPECT_EQ(ResultOf([&] { Open(package); }), kDamagedPart);
  }
}

// A cell ends a uid that waits for what follows it, a consolidation's block, and takes part in
// another program's block, which is then not kept.
TEST(CellReader, ACellEndsOrSpoilsTheBlockItStandsIn) {
  // The id has a nonzero byte, so it would be visible on the link or on the sheet if it were kept.
  const Records uid{{BrtACBegin, Hex("0100 00100080")}, Record{BrtUid}.U8(7).Zeros(15), {BrtACEnd}};
  const auto link = Record{BrtHLink}.Rfx(1, 1, 1, 1).Text({}).Text(u"Sheet1!A1").Text({}).Text({});
  constexpr u16 kUnknown = 3000;
  const auto source = Record{BrtDRef}.U16(0).Rfx(1, 8, 0, 255).Text({}).Text(u"Sheet1").Text({});
  // In the first block the cell separates the uid from the link that could have taken it. In the
  // second it stands between the consolidation's beginning and its sources, and in the third
  // inside a block with an unknown record. Each time the cell itself must still be read as 1.0.
  const Records blocks[] = {
      uid + Records{One(0), link},
      {{BrtBeginDCon, Hex("08 aa")},
       One(0),
       Record{BrtBeginDRefs}.U32(1),
       source,
       {BrtEndDRefs},
       {BrtEndDCon}},
      {{BrtFRTBegin, Hex("020e0100")}, One(0), {kUnknown}, {BrtFRTEnd}},
  };
  for (const auto& records : blocks) {
    const auto book = Open(PackageWithCells({.cells = Records{RowHeader(0)} + records}));
    const auto& sheet = book->Sheet(0);
    const auto& properties = sheet.Get<ISheetProperties>().Properties();
    EXPECT_FALSE(properties.uid);
    EXPECT_TRUE(properties.consolidation.empty());
    EXPECT_TRUE(properties.foreignBlocks.empty());
    for (const auto& cellLink : sheet.Get<IHyperlinks>().CellLinks()) EXPECT_FALSE(cellLink.uid);
    EXPECT_EQ(sheet.Get<ICells>().FindCell({0, 0}).value().value, CellValue(1.0))
        << ToHex(Serialize(records));
  }
}

TEST(CellReader, CutsLongTextsButNotTheResultsOfFormulas) {
  const WStr text(40'000, u'x');
  const Opened sheet(PackageWithCells(
      {.cells = {RowHeader(0), CellRecord(BrtCellSt, 0).Text(text),
                 CellRecord(BrtCellIsst, 1).U32(0), CellRecord(BrtCellRString, 2).U8(0).Text(text),
                 CellRecord(BrtFmlaString, 3).Text(text).U16(0).Formula(kConstantTwo)}},
      {StringItem(text, {{0, kBoldFont}})}));

  // The limit is 32,767 characters. This expected text has no runs, so the shared item, which is
  // bold from character 0, must come out without its run once it is cut.
  const RichText cut{text.substr(0, 32767)};
  for (const i32 column : {0, 1, 2}) EXPECT_TRUE(sheet.TextAt(0, column) == cut) << column;
  EXPECT_EQ(sheet.TextAt(0, 3).text.size(), text.size());
}

// A list this long is decoded beside the thread that fills the table, which must still give the
// items their ids in their order, put a text of the sheet's own after every item, and fail where
// the list is cut. An item with a run in no font takes the font it takes in a short list.
TEST(CellReader, ReadsALongListOfSharedStringsInItsOrder) {
  constexpr u32 kItems = 30'000;
  constexpr u32 kWithoutFont = 25'000;
  constexpr u16 kMissingFont = 99;
  Records items;
  for (u32 i = 0; i < kItems; ++i) {
    const auto text = u"item " + IntToText(i);
    items.push_back(i == 20'000         ? StringItem(text, {{1, kBoldFont}})
                    : i == kWithoutFont ? StringItem(text, {{1, kMissingFont}})
                                        : StringItem(text));
  }
  // The last and first items come out of order, so a cell's column never equals its index by
  // accident. The others are two neighbours, the item with a bold run, the item with the missing
  // font and the plain one after it, which must not inherit that font.
  const u32 named[] = {kItems - 1, 0, 2047, 2048, 20'000, kWithoutFont, kWithoutFont + 1};
  SheetFixture cells{.cells = {RowHeader(0)}};
  for (const u32 index : named) {
    // The row header already fills one place in the list, so the first cell gets column 1 - 1 = 0
    // and `named[column]` finds the index of each cell again.
    cells.cells.push_back(CellRecord(BrtCellIsst, cells.cells.size() - 1).U32(index));
  }
  const auto package = PackageWithCells(cells, items);
  ASSERT_GT(package.RecordsOf(kSharedStringsPart).size(), kItems);
  const Opened sheet(package);

  // Takes the substitute font from a list of one item, so the test does not fix which font that
  // is. The font is copied before the temporary book goes away.
  const auto fallback =
      Opened(PackageWithCells({.cells = {RowHeader(0), CellRecord(BrtCellIsst, 0).U32(0)}},
                              {StringItem(u"x", {{1, kMissingFont}})}))
          .TextAt(0, 0)
          .runs.at(0)
          .font;
  const auto expected = [&](u32 index) {
    RichText text{u"item " + IntToText(index)};
    if (index == 20'000) text.runs = {{1, kBoldFont}};
    if (index == kWithoutFont) text.runs = {{1, fallback}};
    return text;
  };
  for (i32 column = 0; column < std::ssize(named); ++column) {
    const auto index = named[column];
    EXPECT_TRUE(sheet.TextAt(0, column) == expected(index)) << index;
    EXPECT_EQ(std::get<TextValue>(sheet.At(0, column).value).string, index) << index;
  }
  // The cell with its own text is read before the one with a shared index, yet the items hold ids
  // 0 to 29,999 and its text gets 30,000. Ids given in order of arrival would break the indexes
  // stored in the cells.
  const Opened ownFirst(
      PackageWithCells({.cells = {RowHeader(0), CellRecord(BrtCellSt, 0).Text(u"own"),
                                  CellRecord(BrtCellIsst, 1).U32(kItems - 1)}},
                       items));
  EXPECT_EQ(std::get<TextValue>(ownFirst.At(0, 0).value).string, kItems);
  EXPECT_EQ(std::get<TextValue>(ownFirst.At(0, 1).value).string, kItems - 1);

  // The count at the list's head only sizes the table: too few, none or far too many, every item
  // is read, in its order.
  auto list = package.RecordsOf(kSharedStringsPart);
  for (const u32 announced : {0u, 1u, 0xFFFFFFFFu}) {
    auto miscounted = package;
    list.front() = Record{BrtBeginSst}.U32(announced).U32(announced);
    miscounted.Set(kSharedStringsPart, list);
    const Opened opened(miscounted);
    for (i32 column = 0; column < std::ssize(named); ++column) {
      EXPECT_TRUE(opened.TextAt(0, column) == expected(named[column])) << announced;
    }
  }

  auto withoutEnd = package;
  // Fetched again because the loop left a wrong count in the head; the missing end should be the
  // one difference from the good list.
  list = package.RecordsOf(kSharedStringsPart);
  list.pop_back();
  withoutEnd.Set(kSharedStringsPart, list);
  EXPECT_EQ(ResultOf([&] { Open(withoutEnd); }), kDamagedPart);
  auto cut = package;
  // The head is record 0, so record 25,000 is item 24,999. It keeps three bytes and becomes the
  // last record, which puts the damage deep inside a long list.
  list[25'000].body.resize(3);
  list.resize(25'001);
  cut.Set(kSharedStringsPart, list);
  EXPECT_EQ(ResultOf([&] { Open(cut); }), kDamagedPart);

  // The decoding stops with the reading.
  int polls = 0;
  // True at the 3,000th poll and at no other, so a single positive answer has to end the whole
  // opening.
  InjectCancel([&] { return ++polls == 3'000; });
  EXPECT_EQ(ResultOf([&] { Open(package); }), kCancelled);
  // The predicate refers to the local `polls`, so it must be taken out before the test returns.
  InjectCancel({});
}

TEST(CellReader, TextBeforeTheFirstRunStaysInTheFontOfEachCell) {
  // Item 0 is a record with no body. It still takes an index, which is why both cells name 1.
  const Records items = {{BrtSSTItem}, StringItem(u"abc", {{2, kBoldFont}})};
  const auto package = PackageWithCells({.cells = {RowHeader(0), CellRecord(BrtCellIsst, 0).U32(1),
                                                   CellRecord(BrtCellIsst, 1, kBoldXf).U32(1)}},
                                        items);
  const Opened sheet(package);

  // No run is added at 0 for the cell's own font. With one, the plain and the bold cell would need
  // different texts and could not share an id, as the next check demands.
  EXPECT_THAT(sheet.TextAt(0, 0).runs, ElementsAre(TextRun{2, kBoldFont}));
  EXPECT_EQ(sheet.At(0, 0).value, sheet.At(0, 1).value);
  // Two cells use one distinct text, hence the counts 2 and 1. Item 0 is named by no cell and is
  // not written.
  EXPECT_THAT(Resave(package).RecordsOf(kSharedStringsPart),
              ElementsAre(Record{BrtBeginSst}.U32(2).U32(1), items[1], Record{BrtEndSst}));
}

// A reader refuses a text whose runs go back, so such a run is damaged and is left out alone.
TEST(CellReader, ARunThatBeginsBeforeTheOneBeforeItIsLeftOut) {
  const auto package = PackageWithCells(
      {.cells = {RowHeader(0), CellRecord(BrtCellIsst, 0).U32(0)}},
      {StringItem(u"abcdef", {{2, kBoldFont}, {4, 0}, {1, 0}, {3, 0}, {5, kBoldFont}})});

  EXPECT_THAT(Opened(package).TextAt(0, 0).runs,
              ElementsAre(TextRun{2, kBoldFont}, TextRun{4, 0}, TextRun{5, kBoldFont}));
  EXPECT_EQ(Resave(package).RecordsOf(kSharedStringsPart)[1],
            StringItem(u"abcdef", {{2, kBoldFont}, {4, 0}, {5, kBoldFont}}));
}

TEST(CellReader, ASharedTextKeepsTheCharactersAfterAZero) {
  using namespace std::string_view_literals;
  // The `sv` suffix takes the length from the literal; a view made from a plain pointer would end
  // at the zero. The part before it has five characters, so `substr(5)` below begins with the zero
  // itself.
  constexpr auto kText = u"http:\0//tika\U0001F600"sv;
  const Records items = {StringItem(kText), StringItem(kText.substr(5), {{1, kBoldFont}})};
  const auto package = PackageWithCells({.cells = {RowHeader(0), CellRecord(BrtCellIsst, 0).U32(0),
                                                   CellRecord(BrtCellIsst, 1).U32(1)}},
                                        items);
  const Opened sheet(package);

  EXPECT_EQ(sheet.TextAt(0, 0).text, kText);
  EXPECT_EQ(sheet.TextAt(0, 1).text, kText.substr(5));
  EXPECT_THAT(
      Resave(package).RecordsOf(kSharedStringsPart),
      ElementsAre(Record{BrtBeginSst}.U32(2).U32(2), items[0], items[1], Record{BrtEndSst}));
}

TEST(CellReader, ASharedFormulaIsBoundToItsAnchor) {
  // One row up and one column to the left.
  const Opened sheet(Records{RowHeader(4), MemberCell(2, 1, 4, 2),
                             Record{BrtShrFmla}.Rfx(4, 5, 2, 2).Formula("4c ffff0f00 ffff"),
                             RowHeader(5), MemberCell(2, 2, 4, 2)});

  // This is the second member, in row 5, while the group is anchored at row 4, column 2.
  const auto member = sheet.At(5, 2);
  ASSERT_TRUE(member.group);
  EXPECT_EQ(*member.group, (FormulaGroup{FormulaGroup::Kind::Shared, {4, 2}, {4, 5, 2, 2}}));
  TokenVector tokens;
  sheet.Cells().ReadFormula(member.formula.value(), tokens);
  // The reference is resolved from the anchor, not from the member: 4 - 1 = 3 and 2 - 1 = 1.
  // Resolved from the member's own row it would be row 4.
  EXPECT_EQ(std::get<RefToken>(tokens.at(0)).range, CellRange::Of({3, 1}));
}

TEST(CellReader, ACellWhoseFormulaFailsKeepsItsValue) {
  constexpr std::string_view kLoneOperator = "03";
  // An operator without operands cannot be read. Column 0 has it as its own formula, 1 and 2
  // through a shared one, 3 and 4 through an array. Column 5 names an anchor where no group
  // exists. Column 7 names a good array that covers column 6 alone, so it lies outside it.
  const Opened sheet(Records{
      RowHeader(0),
      FormulaCell(0, 7, kLoneOperator),
      MemberCell(1, 7, 0, 1),
      Record{BrtShrFmla}.Rfx(0, 0, 1, 2).Formula(kLoneOperator),
      MemberCell(2, 7, 0, 1),
      MemberCell(3, 7, 0, 3),
      Record{BrtArrFmla}.Rfx(0, 0, 3, 4).U8(0).Formula(kLoneOperator),
      MemberCell(4, 7, 0, 3),
      MemberCell(5, 7, 9, 9),
      MemberCell(6, 7, 0, 6),
      Record{BrtArrFmla}.Rfx(0, 0, 6, 6).U8(0).Formula(kConstantTwo),
      MemberCell(7, 7, 0, 6),
  });

  // Column 6 is left out because its array formula is valid.
  for (const i32 column : {0, 1, 2, 3, 4, 5, 7}) {
    EXPECT_EQ(sheet.At(0, column).value, CellValue(7.0)) << column;
    EXPECT_FALSE(sheet.At(0, column).formula) << column;
  }
}

TEST(CellReader, OnlyTheNextCellIsMarkedAndOnlyByADynamicArrayBlock) {
  const auto array = [](u32 column) {
    return Records{MemberCell(column, 2, 0, column),
                   Record{BrtArrFmla}.Rfx(0, 0, column, column).U8(0).Formula(kConstantTwo)};
  };
  const auto mark = [](u32 block) { return Records{Record{BrtCellMeta}.U32(block)}; };
  const auto type = [](WStrView name) { return Record{BrtMdtinfo}.Zeros(8).Text(name); };
  const auto block = [](u32 type, u32 value) { return Record{BrtMdb}.U32(1).U32(type).U32(value); };
  // Marks count blocks from 1. Mark 1 leads to the type whose name has the wrong case, mark 3 to
  // entry 1 where there is just entry 0, and mark 4 past the three blocks of the first list; the
  // block in the second list does not count as a fourth. The first mark 2 is used up by the plain
  // cell in column 3, so the array in column 4 gets none. The second stands directly before column
  // 5, the one dynamic array.
  auto package = PackageWithCells({.cells = Records{RowHeader(0)} + mark(1) + array(0) + mark(3) +
                                            array(1) + mark(4) + array(2) + mark(2) +
                                            Records{One(3)} + array(4) + mark(2) + array(5)});
  package.Add(kWorkbookPart, PartKind::Metadata, kMetadataPart,
              Records{type(u"xldapr"),
                      type(u"XLDAPR"),
                      Record{BrtBeginEsfmd}.U32(1).Text(u"XLDAPR"),
                      {BrtBeginDynamicArrayPr},
                      {BrtEndEsfmd},
                      Record{BrtBeginEsmdb}.U32(4'000'000'000).U32(1),
                      block(1, 0),
                      block(2, 0),
                      block(2, 1),
                      Record{BrtBeginEsmdb}.U32(1).U32(0),
                      block(2, 0)});

  const Opened sheet(package);
  for (const i32 column : {0, 1, 2, 4, 5}) {
    EXPECT_EQ(sheet.At(0, column).group->dynamic, column == 5) << column;
  }
}

// As Excel describes dynamic arrays, with a flag and a version that a later one may change.
TEST(CellReader, TheTypeOfADynamicArraysMetadataKeepsItsFlagsAndVersion) {
  const Record type = Record{BrtMdtinfo, Hex("b1c06ad8 e0fd0100")}.Text(u"XLDAPR");
  auto package = PackageWithCells(
      {.cells = Records{RowHeader(0), Record{BrtCellMeta}.U32(1), MemberCell(0, 2, 0, 0),
                        Record{BrtArrFmla}.Rfx(0, 0, 0, 0).U8(0).Formula(kConstantTwo)}});
  package.Add(kWorkbookPart, PartKind::Metadata, kMetadataPart,
              Records{Record{BrtBeginEsmdtinfo}.U32(1),
                      type,
                      {BrtEndEsmdtinfo},
                      Record{BrtBeginEsfmd}.U32(1).Text(u"XLDAPR"),
                      {BrtBeginDynamicArrayPr},
                      {BrtEndEsfmd},
                      Record{BrtBeginEsmdb}.U32(1).U32(1),
                      Record{BrtMdb}.U32(1).U32(1).U32(0),
                      {BrtEndEsmdb}});

  // Matches the record as a whole, so the eight bytes before the name must come back unchanged; a
  // type written anew from the name alone would not pass.
  EXPECT_THAT(Resave(package).RecordsOf(kMetadataPart), testing::Contains(type));
}

// The byte after a cell's format, as real files fill it: phonetic text shown, and bits that mean
// nothing; in every kind of cell, with a formula too.
TEST(CellReader, EachCellKeepsTheFlagsOfItsRecord) {
  // Each body starts with four bytes of column and three of format; the eighth byte holds the
  // flags. Comparing complete records also requires that each cell keeps its kind, so an RK number
  // may not come back as a real.
  const Records cells = {
      {BrtCellBlank, Hex("00000000 000000 01")},
      {BrtCellRk, Hex("01000000 010000 80 0000f03f")},
      {BrtCellError, Hex("02000000 000000 10 07")},
      {BrtCellBool, Hex("03000000 000000 01 01")},
      {BrtCellReal, Hex("04000000 000000 81 9a9999999999f13f")},
      Record{BrtCellSt, Hex("05000000 000000 01")}.Text(u"ab"),
      Record{BrtFmlaNum, Hex("06000000 000000 01 0000000000000040 0000")}.Formula("1e 0200"),
  };
  const auto saved = CellsOf(Resave(PackageWithCells({.cells = Records{RowHeader(0)} + cells})));
  EXPECT_EQ(saved, cells);
}

// A zero is one more character of a text that a user typed: in a cell's own text, and in the
// last result of a formula that joins texts.
TEST(CellReader, AnInlineTextKeepsTheCharactersAfterAZero) {
  using namespace std::string_view_literals;
  // The lengths 8 and 4 count the zero like any other character. A reader that stopped at it would
  // lose `def` from the first text and `3a` from the second.
  const Records cells = {
      {BrtFmlaString,
       Hex("01000000 00000000 08000000 610062006300 0000 0a00 640065006600 0000"
           "21000000 1703006100620063001e0d00416f00081e0a00416f0008170300640065006600 08"
           "00000000")},
      {BrtCellSt, Hex("02000000 00000000 04000000 3100 0000 33006100")},
  };
  const auto package = PackageWithCells({.cells = Records{RowHeader(0)} + cells});
  const Opened sheet(package);

  EXPECT_EQ(sheet.TextAt(0, 1).text, u"abc\0\ndef"sv);
  // The literal is split because `\03` would be read as one octal escape instead of a zero
  // followed by the digit 3.
  EXPECT_EQ(sheet.TextAt(0, 2).text,
            u"1\0"
            u"3a"sv);
  EXPECT_EQ(CellsOf(Resave(package)), cells);
}

}  // namespace
}  // namespace test
