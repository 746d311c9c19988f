// The records of a log, read into the host and written from it.
#include <gtest/gtest.h>

#include "host/application/book_file.h"
#include "host/revision/change_history.h"
#include "host/workbook/book.h"
#include "sdk/external_books.h"
#include "sdk/formulas.h"
#include "sdk/results.h"
#include "tests/support/history_fixture.h"
#include "tests/support/round_trip.h"

namespace test {
namespace {

const Record kEndCell{BrtRREndChgCell};
// The tests' lists of changes leave out the record that ends a log, so it is added where a whole
// saved log is compared.
const Records kEnd{{BrtEOF}};

/// It has no file to copy logs from, so its save replays them.
class StreamedBook {
 public:
  // `book` and `history` are members with initializers, so both exist before this body fills the
  // book from the stream.
  explicit StreamedBook(const Package& package) {
    host::BookFile(SharedApplication(), book)
        .Open(FilterMedium::OfStream(*CreateMemoryStream(package.ToZip())));
  }
  // Wraps the changes in a package with a single log, which is the one that Change() looks in.
  explicit StreamedBook(const Records& changes) : StreamedBook(MakeSharedPackage({{changes}})) {}

  const host::Change& Change(size_t index) const {
    // Groups and single changes share one numbering, and a group's members are not counted in it:
    // a change that follows two groups and one single change has index 3.
    return history.Logs().front().changes.at(index);
  }

  template <class T>
  const T& Single(size_t index = 0) const {
    // A change is either a group or a single change, and a single change is in turn one of several
    // kinds, hence the two steps. A wrong kind throws, which fails the test.
    return std::get<T>(std::get<SingleChange>(Change(index)));
  }

  const host::ChangeGroup& Group(size_t index) const {
    return std::get<host::ChangeGroup>(Change(index));
  }

  WStr Text(TokenSpan formula) const {
    return book.Get<IFormulas>().ToText(formula, BookNotation::Path);
  }

  // Takes the last log because AddLog puts its log after those that the book was opened with.
  Records LastSavedLog() { return LogsOf(Save(book)).back(); }

  host::Book book;
  // Must stay below `book`, since members are initialized in the order of their declaration and
  // this reference is taken from it.
  host::ChangeHistory& history = book.Get<host::ChangeHistory>();
};

// The cell is fixed at row 17, column 7, and the value records that follow use the same column. A
// value from before the change follows only if `bits` has 0x0800'0000; without it the one value is
// the new one. The last eight bytes are unused.
Record CellChangeRecord(u32 id, u32 bits, u16 flags = 0) {
  return Revision(BrtRRChgCell, id, 8, flags).U32(17).U32(7).U32(bits).Zeros(8);
}

/// Of every character of the cells' texts, unless it says otherwise.
Record FormatRecord(u32 flags, u32 firstCharacter = 0, u32 characterCount = 0x7FFFFFFF) {
  return Revision(BrtRRFormat, 0, 11)
      .U8(flags)
      .U32(firstCharacter)
      .U32(characterCount)
      .U32(16)
      .Rfx(1, 2, 3, 4);
}

// A property is its type, its size including these four bytes of head, and its data: `1c00 0500
// 01` is five bytes long and turns italic on. `count` is not worked out from the string, so the
// caller must keep the two in step, or break them apart on purpose.
Records DxfBlock(u16 count, std::string_view properties) {
  return {
      Record{BrtBeginDXFs}.U32(1), Record{BrtDXF}.U32(0).U16(count).Raw(properties), {BrtEndDXFs}};
}

Records FormatGroup(u16 count, std::string_view properties) {
  return Records{FormatRecord(1)} + DxfBlock(count, properties) + Records{{BrtRREndFormat}};
}

TEST(RevisionLog, CellChangesKeepTheirValuesAndFormats) {
  const Records changes =
      Records{CellChangeRecord(2, 0x0A0E'114B), CellRecord(BrtCellRk, 7).U32(0x3FF80000),
              CellRecord(BrtCellRString, 7).U8(2).Text(u"007").Text(u"").U32(0)} +
      DxfBlock(1, "1900 0600 bc02") + DxfBlock(1, "1400 0500 00") +
      Records{kEndCell,
              CellChangeRecord(3, 0x0900'0022, 3),
              CellRecord(BrtCellBool, 7).U8(1),
              CellRecord(BrtCellReal, 7).F64(1.0 / 3),
              kEndCell,
              CellChangeRecord(4, 0x0800'0020),
              CellRecord(BrtCellError, 7).U8(0x07),
              CellRecord(BrtCellBlank, 7),
              kEndCell,
              CellChangeRecord(5, 0x0000'1F00),
              CellRecord(BrtCellBlank, 7)} +
      DxfBlock(1, "1c00 0500 01") + Records{kEndCell};
  // The numbers must agree with the records above, whose ids run from 2 to 5 with 3 marked as
  // reviewed, because the headers are compared after the save too.
  const auto package = MakeSharedPackage({{changes, 2, 5, {3}}});
  StreamedBook opened(package);

  const auto& text = opened.Single<CellChange>(0);
  EXPECT_EQ(text.cell, (CellAddress{17, 7}));
  // An RK number of this form holds the upper half of a double whose lower half is zero:
  // 0x3FF80000 is 1.5.
  EXPECT_EQ(text.before.value, RevisionValue(1.5));
  EXPECT_EQ(text.after.value, RevisionValue(WStr(u"007")));
  // The first block of properties is the format before the change and the second the one after it.
  // Bold comes from the weight in the first, 0x02BC or 700.
  EXPECT_TRUE(text.quotePrefix && text.before.format->font.bold && !text.prefix.reviewed);
  // The property's value is 0, so wrapping is off, and still it is in the mask: the mask tells
  // which attributes a format speaks of, not which are on.
  EXPECT_EQ(text.after.format->mask, FormatMask(FormatAttribute::Wrap));
  EXPECT_TRUE(opened.Single<CellChange>(1).prefix.reviewed);
  EXPECT_EQ(opened.Single<CellChange>(2).before.value, RevisionValue(ErrorCode::DivideByZero));
  const auto& restyled = opened.Single<CellChange>(3);
  // With a single block, the format is the new one and the old one stays null.
  EXPECT_TRUE(!restyled.before.format && restyled.after.format->font.italic);

  const auto saved = Save(opened.book);
  EXPECT_EQ(LogsOf(saved), LogsOf(package));
  EXPECT_EQ(saved.RecordsOf(kHeadersPart), package.RecordsOf(kHeadersPart));
  EXPECT_EQ(saved.RecordsOf(kUsersPart), package.RecordsOf(kUsersPart));
}

TEST(RevisionLog, FlagsThatNoMemberNamesAreWrittenAsRead) {
  // A reviewed change with the two bits above those of the model, and unused bytes filled.
  const Records changes{
      Revision(BrtRRChgCell, 2, 8, 0x000D).U32(17).U32(7).U32(0x0800'0020).U32(6).U32(7),
      CellRecord(BrtCellError, 7).U8(0x07), CellRecord(BrtCellBlank, 7), kEndCell};
  auto package = MakeSharedPackage({{changes, 2, 2, {2}}});
  auto headers = package.RecordsOf(kHeadersPart);
  // As a real book has them, in both words of the history's record and in a header's.
  auto& info = headers.front().body;
  // `info` refers into `headers`, so these edits reach both the package and the list that the save
  // is compared with.
  info.front() = 0x1F;
  info[42] = 0x07;
  headers[1].body[10] = 0x0E;
  package.Set(kHeadersPart, headers);
  StreamedBook opened(package);

  const auto saved = Save(opened.book);
  EXPECT_EQ(saved.RecordsOf(kHeadersPart), headers);
  EXPECT_EQ(LogsOf(saved), LogsOf(package));
}

// Each flags word has a bit that no member names, and some bytes that the format leaves unused are
// filled; all come back as they were.
TEST(RevisionLog, EveryOtherKindOfChangeIsReadAndReplayed) {
  auto name = Revision(BrtRRDefName, 5, 10, 0, 0xFFFF).U16(2).U8(0x80);
  name.U16(3).U32(0x0045'610F).U16(4).U32(0x0080'0000).U32(3).U32(0).Text(u"Rate");
  // The new formula and its texts come first and the old ones after them: `1e 0200` becomes the 2
  // of `after`, and `1e 0100` the 1 of `before`.
  name.Formula("1e 0200").NoText().Text(u"per year").NoText().NoText().NoText();
  name.Formula("1e 0100").NoText().NoText().NoText().NoText().NoText();
  const Records changes = Records{
      Revision(BrtRRInsDel, 1, 2).U8(1).Rfx(4, 5, 0, 0x3FFF),
      Record{BrtUCR}.U16(1).U8(0x25).U8(0x42).U32(2).Rfx(4, 4, 1, 1).U32(8).U32(9).U16(3).Text(u""),
      CellChangeRecord(0, 0x1800'0020),
      CellRecord(BrtCellBool, 7).U8(0),
      CellRecord(BrtCellBlank, 7),
      kEndCell,
      FormatRecord(0x12, 3, 5),
      {BrtRREndFormat},
      {BrtRREndInsDel},
      Revision(BrtRRMove, 2, 4).Rfx(0, 1, 0, 1).Rfx(5, 6, 5, 6).U16(2),
      Record{BrtUCR}.U16(0).U8(0x3A).U8(1).U32(0).Rfx(5, 5, 5, 5).Zeros(10).Text(u"Rate"),
      CellChangeRecord(7, 0x0000'0004),
      CellRecord(BrtCellBool, 7).U8(1),
      kEndCell,
      {BrtRREndMove},
      Revision(BrtRRInsertSh, 3, 5, 0x0C, 3).U16(2).Text(u"Sheet3"),
      Revision(BrtRRRenSheet, 4, 9, 0, 3).Text(u"Sheet3").Text(u"Mar"),
      name,
      Revision(BrtRRNote, 0, 13)
          .U32(1)
          .U32(2)
          .U32(0x0102'0402)
          .U32(9)
          .Zeros(12)
          .U32(4)
          .U32(6)
          .Text(u"Bob"),
      Revision(BrtRRUserView, 0, 43, 0, 0xFFFF).U32(8).Zeros(12),
      Revision(BrtRRUserView, 0, 44, 0, 0xFFFF).U32(8).Zeros(12),
      Record{BrtRRConflict}.U32(5).U32(2).U16(37).U16(0).U16(1),
      Revision(BrtRRAutoFmt, 0, 12).U32(0x0002'0004).U32(0x0100'0025).Rfx(0, 9, 0, 3),
      Revision(BrtRRInsDel, 6, 1).U8(0).Rfx(0, 0xFFFFF, 2, 2),
      {BrtRREndInsDel},
      Revision(BrtRRInsDel, 8, 0).U8(0).Rfx(3, 3, 0, 0x3FFF),
      {BrtRREndInsDel},
      Revision(BrtRRInsDel, 9, 3).U8(0).Rfx(0, 0xFFFFF, 4, 5),
      {BrtRREndInsDel}};
  StreamedBook opened(changes);

  EXPECT_FALSE(std::get<InsertDelete>(opened.Group(0).head).inserts);
  // The undo record, the cell change and the format change make three members; a cell change
  // counts once, together with its values and its end record.
  ASSERT_EQ(opened.Group(0).members.size(), 3);
  EXPECT_EQ(std::get<UndoInfo>(opened.Group(0).members[0]).cell, (CellAddress{8, 9}));
  const auto& format = std::get<FormatChange>(std::get<SingleChange>(opened.Group(0).members[2]));
  EXPECT_EQ(std::pair(format.firstCharacter, format.characterCount), std::pair(3u, 5u));
  // The record gives the source range first and the destination second.
  EXPECT_EQ(std::get<CellMove>(opened.Group(1).head).destination, (CellRange{5, 6, 5, 6}));
  EXPECT_EQ(opened.Group(1).members.size(), 2);
  EXPECT_EQ(opened.Single<SheetRename>(3).newName, u"Mar");
  const auto& rate = opened.Single<NameChange>(4);
  EXPECT_EQ(std::tuple(opened.Text(rate.after.formula), rate.after.description, rate.after.hidden),
            std::tuple(u"2", u"per year", true));
  EXPECT_EQ(opened.Text(rate.before.formula), u"1");
  // The third argument of Revision decides: 0 is read as an insertion here, while 2 in group 0 and
  // 3 in group 12 are read as deletions.
  EXPECT_TRUE(std::get<InsertDelete>(opened.Group(11).head).inserts);
  EXPECT_FALSE(std::get<InsertDelete>(opened.Group(12).head).inserts);
  EXPECT_EQ(opened.Single<NoteChange>(5).action, NoteAction::Added);
  EXPECT_EQ(opened.LastSavedLog(), changes + kEnd);
}

TEST(RevisionLog, AValueIsReadByTheTypeOfItsRecord) {
  // The last case's formula is an addition without operands. It becomes #VALUE! instead of making
  // the whole log fail.
  const RevisionValue undecodable = TokenVector{ErrorToken{ErrorCode::Value}};
  const RevisionValue seven = TokenVector{IntegerToken{7}};
  // A formula record yields its formula and drops the result stored beside it, so a text, a
  // Boolean and an error can all lead to `seven` or `undecodable`. An index into the shared
  // strings is not looked up and gives an empty value.
  const std::pair<Record, RevisionValue> cases[] = {
      {CellRecord(BrtCellSt, 7).Text(u"x"), WStr(u"x")},
      {CellRecord(BrtCellIsst, 7).U32(0), {}},
      {CellRecord(BrtCellReal, 7).F64(2.5), 2.5},
      {CellRecord(BrtFmlaString, 7).Text(u"x").U16(0).Formula("1e 0700"), seven},
      {CellRecord(BrtFmlaBool, 7).U8(1).U16(0).Formula("1e 0700"), seven},
      {CellRecord(BrtFmlaError, 7).U8(7).U16(0).Formula("03"), undecodable},
  };
  for (const auto& [record, value] : cases) {
    // The change's bits are the same for all cases, so they can't tell a text from a number; the
    // type of the value's record must.
    const StreamedBook opened(Records{CellChangeRecord(1, 0x0800'0000), record,
                                      CellRecord(BrtCellBool, 7).U8(1), kEndCell});
    EXPECT_EQ(opened.Single<CellChange>().before.value, value) << record;
    // The value after the change must be right even behind a formula that can't be decoded, which
    // shows that the reader kept its place.
    EXPECT_EQ(opened.Single<CellChange>().after.value, RevisionValue(true)) << record;
  }
}

// A save copies an old log as it is, so a record that is not of its type's one size is damage
// that the next reader would refuse.
TEST(RevisionLog, ALogWithARecordOfTheWrongSizeIsRefused) {
  auto cut = CellRecord(BrtCellReal, 7).F64(2.5);
  cut.body.pop_back();
  const Records kCases[] = {
      {CellChangeRecord(1, 0x0800'0000), cut, CellRecord(BrtCellBool, 7).U8(1), kEndCell},
      // As a record whose size is one too small leaves its last byte to be read as a record.
      {CellChangeRecord(1, 0x0800'0000),
       CellRecord(BrtCellBool, 7).U8(1),
       CellRecord(BrtCellBool, 7).U8(0),
       kEndCell,
       {BrtCellIsst}},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    // The braces matter: with parentheses, `StreamedBook(kCases[i]);` would declare an array named
    // kCases instead of opening a book.
    EXPECT_EQ(ResultOf([&] { StreamedBook{kCases[i]}; }), kDamagedPart) << i;
  }
}

TEST(RevisionLog, WritesWhatOnlyAHostCanMake) {
  StreamedBook opened(Records{});
  // The rows are given backwards, 2 to 1, and the record below must hold them in order, as 1 to 2.
  const InsertDelete partial{{.sheetId = 1}, false, {2, 1, 3, 4}, {{.range = {1, 1, 3, 3}}}};
  opened.history.AddLog(
      u"Cy", 0,
      {host::ChangeGroup{partial}, CellChange{{.sheetId = 1}, {17, 7}, {TokenVector()}, {true}}});

  // The changes were added without ids and are saved as 1 and 2, in order. The empty formula
  // before the cell change is written as a blank cell, and it still counts as a value that was
  // there.
  EXPECT_EQ(opened.LastSavedLog(),
            (Records{Revision(BrtRRInsDel, 1, 3).U8(0).Rfx(1, 2, 3, 4),
                     Record{BrtUCR}.Zeros(8).Rfx(1, 1, 3, 3).Zeros(10).Text(u""),
                     {BrtRREndInsDel},
                     CellChangeRecord(2, 0x0800'0004),
                     CellRecord(BrtCellBlank, 7),
                     CellRecord(BrtCellBool, 7).U8(1),
                     kEndCell,
                     {BrtEOF}}));

  // Rows count from 0, so kRowCount is one past the last. The history accepts the change, and it
  // is the save that refuses it.
  opened.history.AddLog(u"Cy", 0, {FormatChange{.ranges = {{0, kRowCount, 0, 0}}}});
  EXPECT_EQ(ResultOf([&] { Save(opened.book); }), E_INVALIDARG);
}

TEST(RevisionLog, ACommentWithoutItsGuidLendsNoTextToAnother) {
  auto package = MakeSharedPackage({{}});
  package.Add(kSheetPart, PartKind::Comments, "xl/comments1.bin",
              Records{Record{BrtBeginComment}.U32(0).Rfx(1, 1, 2, 2).U32(9).Zeros(12),
                      Record{BrtCommentText}.U8(0).Text(u"Why?"),
                      {BrtEndComment},
                      Record{BrtBeginComment}.U32(0).Rfx(1, 1, 3, 3),
                      Record{BrtCommentText}.U8(0).Text(u"No"),
                      {BrtEndComment}});
  const StreamedBook opened(package);

  const auto* text = opened.history.FindCommentText(GUID{9});
  ASSERT_TRUE(text);
  // The second comment's record ends before its guid, and its text must not replace the one stored
  // for the comment before it.
  EXPECT_EQ(text->text, u"Why?");
  EXPECT_FALSE(opened.history.FindCommentText(GUID{}));
}

TEST(RevisionFormat, EveryGroupOfAttributesComesBack) {
  // 19 is the number of properties in the string; the saved log must repeat both, so a property
  // that got lost or was added would show.
  const auto changes = FormatGroup(
      19,
      "1800 0a00 0200 4100 6200  0500 0c00 05000000 112233ff  1900 0600 9001  1a00 0600 2100"
      "1c00 0500 01  1d00 0500 00  2400 0800 18010000"
      "2600 0800 0100 3000  2900 0600 0100  0000 0500 01  0100 0c00 05000000 ff0000ff"
      "0f00 0500 00  1200 0600 0200  1300 0500 02"
      "0600 0e00 05000000 000000ff 0100  0a00 0e00 05000000 000000ff 0200  0e00 0500 01"
      "2b00 0500 00  2c00 0500 01");
  StreamedBook opened(changes);

  const auto& format = *opened.Single<FormatChange>().format;
  // Property 0x0a carries one line for both diagonals, and a further property says which of them
  // has it: 0x0e gives it to diagonalDown here, 0x0d to diagonalUp in the second group.
  EXPECT_EQ(std::tuple(format.font.name, format.numberFormat, format.borders.diagonalDown.style),
            std::tuple(u"Ab", u"0", LineStyle::Medium));
  EXPECT_EQ(opened.LastSavedLog(), changes + kEnd);

  // Mostly the attributes that the first group lacks; the font name and the line of the diagonals
  // are in both.
  const auto others = FormatGroup(
      14,
      "1800 0a00 0200 4100 6200  1b00 0600 0100  2200 0500 cc  2300 0500 02  2500 0500 02"
      "1000 0500 01  1100 0500 2d  1400 0500 01  1600 0500 01"
      "0700 0e00 05000000 000000ff 0100  0800 0e00 05000000 000000ff 0300"
      "0900 0e00 05000000 000000ff 0400  0a00 0e00 05000000 000000ff 0200  0d00 0500 01");
  StreamedBook reopened(others);
  const auto& other = *reopened.Single<FormatChange>().format;
  // The data of the properties 0x22 and 0x11: 0xcc is 204 and 0x2d is 45.
  EXPECT_EQ(other.font.charset, 204);
  EXPECT_EQ(other.alignment.rotation, 45);
  EXPECT_EQ(other.borders.diagonalUp.style, LineStyle::Medium);
  EXPECT_EQ(reopened.LastSavedLog(), others + kEnd);
}

TEST(RevisionFormat, NumberFormatThatTheBookLacksIsNotNamed) {
  StreamedBook opened(FormatGroup(3, "1c00 0500 01  2600 0800 0100 5100  2900 0600 c800"));
  EXPECT_EQ(opened.Single<FormatChange>().format->numberFormat, u"Q");
  // The format's id, 0xc8 or 200, is not in the book. The host still shows its code, but the save
  // leaves out code and id together and lowers the count from 3 to 1.
  EXPECT_EQ(opened.LastSavedLog(), FormatGroup(1, "1c00 0500 01") + kEnd);
}

TEST(RevisionFormat, KeepsWhatComesBeforeADamagedProperty) {
  const FormatMask italic = FormatAttribute::Italic;
  // A size of 0 can't even cover the property's own head, so reading stops there and the valid
  // property behind it is not in the mask. In the second case the size promises 12 bytes where 6
  // are left.
  const std::pair<std::string_view, FormatMask> cases[] = {
      {"1c00 0500 01  6300 0000  1d00 0500 01", italic},
      {"1c00 0500 01  0500 0c00 0500", italic},
      {"1c00 0500 01  2900 0600 0e00", italic},
      {"0a00 0e00 05000000 000000ff 0100",
       FormatMask::Span(FormatAttribute::DiagonalUp, FormatAttribute::DiagonalDown)},
  };
  for (const auto& [properties, mask] : cases) {
    // The count is 3 whatever the string holds, so the last case, with one property, also ends
    // before its count is reached and keeps what it had.
    EXPECT_EQ(StreamedBook(FormatGroup(3, properties)).Single<FormatChange>().format->mask, mask)
        << properties;
  }
}

TEST(RevisionFormula, SpellsOutItsSheetsAndNames) {
  struct Case {
    WStrView text;
    std::string tokens;
    std::string extra;
  };
  // The sheet index inside the token is 0 whichever sheet is meant. The bytes in `extra` tell the
  // sheet, which is why this one token gives Feb!A1, #REF!A1 and !A1 below.
  const std::string cell = "5a 0000 00000000 00c0";
  // The path C:\D\P.xlsb in its encoded form: `0b00` counts 11 characters, `01 01 43` is the drive
  // and `03` the backslash before the file's name.
  const std::string prices = "0b00 00 01 01 43 44 03 50 2e786c7362";
  // `extra` has an entry for each token that names a sheet or a name, in the order of the tokens:
  // in the last case CONCAT, Jan, Fn and Feb, and nothing for the 1 or the plus. The book's own
  // sheets go by id, so Jan:Mar holds 0100 and 0300.
  const Case cases[] = {
      {u"Feb!A1", cell, "0102 00 0200 02"},
      {u"Jan:Mar!A1:B2", "3b 0000 00000000 01000000 00c0 01c0", "0102 00 0100 00 0300"},
      {u"#REF!A1", cell, "0102 03 02"},
      {u"!A1", cell, "0100 00 00 04 02"},
      {u"Jan!#REF!", "5c 0000 00000000 0000", "0102 00 0100 02"},
      {u"'C:\\D\\[P.xlsb]表'!A1", cell, prices + "01 0100 01 6888 02"},
      {u"'C:\\D\\P.xlsb'!Tax", "59 0000 00000000", prices + "01 0000 00  00 0300 00 546178"},
      {u"Fn()", "39 0000 00000000 42 01 ff00", "0100 01 013a 01 0000 00  00 0200 00 466e"},
      {u"Gone", "43 00000000", "ffff 00 0400 00 476f6e65"},
      {u"Feb!Own", "59 0000 00000000", "0102 00 0200 00 0300 00 4f776e"},
      {u"1+CONCAT(Jan!A1,Fn(Feb!A1))",
       "1e 0100  23 00000000" + cell + "23 00000000" + cell + "42 02 ff00  42 03 ff00  03",
       "ffff 00 0c00 00 5f786c666e2e434f4e434154  0102 00 0100 02"
       "ffff 00 0200 00 466e  0102 00 0200 02"},
  };
  for (const auto& [text, tokens, extra] : cases) {
    const auto changes = FormulaChange(tokens, extra);
    StreamedBook opened(changes);
    EXPECT_EQ(opened.Text(std::get<TokenVector>(opened.Single<CellChange>().after.value)), text);
    const auto saved = Save(opened.book);
    EXPECT_EQ(LogsOf(saved).front(), changes + kEnd);
    // Books and names that are known from a log alone must not leak into the saved workbook as
    // links or defined names.
    EXPECT_TRUE(saved.Related(kWorkbookPart, PartKind::ExternalLink).empty());
    EXPECT_TRUE(AllOf(saved.RecordsOf(kWorkbookPart), BrtName).empty());
  }
}

TEST(RevisionFormula, AnotherBooksSheetWithoutANameIsWrittenAsLost) {
  StreamedBook opened(Records{});
  const auto book = opened.book.Get<IExternalBooks>().Add(
      {.path = u"C:\\D\\P.xlsb", .sheets = {{u""}}, .onlyInHistory = true});
  // Points at the one sheet of that book, whose name is empty. The record below therefore has 03
  // after the path, the same mark that stands for #REF! in the test above.
  const RefToken ref{.operandClass = OperandClass::Value, .book = book, .sheets = SheetSpan{0, 0}};
  opened.history.AddLog(u"Cy", 0, {CellChange{{.sheetId = 1}, {17, 7}, {}, {TokenVector{ref}}}});

  EXPECT_EQ(
      opened.LastSavedLog(),
      (Records{CellChangeRecord(1, 0x0000'0005),
               CellRecord(BrtFmlaNum, 7)
                   .F64(0)
                   .U16(0)
                   .Formula("5a 0000 00000000 00c0", "0b00 00 01 01 43 44 03 50 2e786c7362 03 02"),
               kEndCell,
               {BrtEOF}}));
}

TEST(RevisionFormula, ReadsFormsThatAreNeverWritten) {
  const auto textOf = [](const std::string& tokens, const std::string& extra) {
    const StreamedBook opened(FormulaChange(tokens, extra));
    return opened.Text(std::get<TokenVector>(opened.Single<CellChange>().after.value));
  };
  // No sheet has the id 9, so the reference is read as lost. The next case gives the sheet's name
  // instead of an id, and the third has a mark that the reader does not know, which makes the
  // formula #VALUE!.
  EXPECT_EQ(textOf("5a 0000 00000000 00c0", "0102 00 0900 02"), u"#REF!A1");
  EXPECT_EQ(textOf("5a 0000 00000000 00c0", "0102 01 0300 00 4d6172 02"), u"Mar!A1");
  EXPECT_EQ(textOf("5a 0000 00000000 00c0", "0102 09 02"), u"#VALUE!");
  // The formula names a sheet OLD that the book no longer has. The rename later in the same log
  // leads from it to Jan, and the case of the letters does not count.
  const StreamedBook renamed(FormulaChange("5a 0000 00000000 00c0", "0102 01 0300 00 4f4c44 02") +
                             Records{Revision(BrtRRRenSheet, 2, 9).Text(u"old").Text(u"Jan")});
  EXPECT_EQ(renamed.Text(std::get<TokenVector>(renamed.Single<CellChange>().after.value)),
            u"Jan!A1");
  EXPECT_EQ(textOf("43 00000000", "ffff 07 0000 00"), u"Print_Area");
  // `\3` is an octal escape and ends before the A; a hexadecimal one would take the A as a digit.
  // `1800` counts the 24 characters, three here and 21 in the literal.
  const auto toolPak = "1800 00 01 01 43" + ToHex(BytesOf("Analysis\3ATPVBAEN.XLA"));
  // A function of this add-in is shown by its name alone, without the path of the book.
  EXPECT_EQ(textOf("39 0000 00000000 42 01 ff00", toolPak + "01 0000 00 00 0200 00 466e"), u"Fn()");
}

}  // namespace
}  // namespace test
