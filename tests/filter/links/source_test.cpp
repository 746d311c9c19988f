/*
 * Checks the object that reads sheets, names and number formats out of a linked workbook and hands
 * them to its host. The fixture makes a new source for each load and gives it one RecordingHost as
 * both receiver and password service, so a test compares what the host was told with what the
 * calls returned. Loading comes first, and rows and names are asked for afterwards. The last test
 * stands apart and sends events straight to a notification sink to check its matching of document
 * rights.
 */
#include "filter/reader/source/source_notify.h"
#include "host/application/linked_file.h"
#include "tests/filter/core/request_fixture.h"
#include "tests/support/cell_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;

/// Keeps what the source tells it, and tries its passwords in turn.
struct RecordingHost : ISupBookDefinitions, IPasswordService {
  void OnSourceUnavailable(HRESULT cause) override { failure = cause; }
  void SetSheetNames(std::span<const WStr> names) override {
    // The names are copied, since a span does not own what it shows.
    sheets.assign(names.begin(), names.end());
  }
  void SetNumberFormats(std::map<u32, WStr> texts) override { formats = texts; }
  void StoreRow(i32, i32 row, std::span<const SourceCell> stored, u32 mode) override {
    // The calls are kept as text in one list, so a test can check the order of full and empty rows
    // together.
    calls.push_back("row " + std::to_string(row) + " mode " + std::to_string(mode));
    // Keyed by column alone: a cell of a later row replaces one in the same column.
    for (const auto& cell : stored) cells[cell.column] = cell.value;
  }
  void StoreEmptyRows(i32, i32 first, i32 last) override {
    calls.push_back("empty " + std::to_string(first) + "-" + std::to_string(last));
  }
  void DefineName(i32 index, i32, const Token& value) override { names[index] = value; }

  HRESULT ShowPasswordDialog(WStrView, IRepeatablePwdDlgVerifier& verifier) override {
    // Stops at the first password that the verifier accepts. When none fits, or there are none,
    // the answer is lastAnswer, which plays the part of a user who gives up.
    for (const auto& password : passwords) {
      if (verifier.SetPassword(password) == S_OK) return S_OK;
    }
    return lastAnswer;
  }
  HRESULT RequestPassword(WStrView, VARIANT&) override { return S_FALSE; }
  std::optional<WStr> RightsText() override { return std::nullopt; }

  std::vector<WStr> passwords;
  HRESULT lastAnswer = kCancelled;
  HRESULT failure = S_OK;
  std::vector<WStr> sheets;
  std::map<u32, WStr> formats;
  std::vector<std::string> calls;
  std::map<i32, Scalar> cells;
  std::map<i32, Token> names;
};

class Source : public RequestTest {
 protected:
  HRESULT Load(SupBookSrcParameters parameters) {
    parameters.definitions = &host_;
    parameters.passwords = &host_;
    // Each load has a new source, but host_ goes on with what earlier loads told it, including the
    // last failure.
    source_ = application_.Filter().CreateObject<ISupBookSrc>(ISupBookSrc::kClassId);
    EXPECT_EQ(source_->Init(parameters), S_OK);
    return source_->Load();
  }

  HRESULT Load(const Package& package) {
    return Load({.stream = CreateMemoryStream(package.ToZip()), .withNumberFormats = true});
  }

  // Asks for the name under index 3 and expects the host to be told the same value under that
  // index as the caller gets back.
  Token NameValue(i32 scope, WStrView text) {
    Token value;
    EXPECT_EQ(source_->GetNameFormula(3, scope, text, value), S_OK);
    EXPECT_EQ(host_.names[3], value);
    return value;
  }

  // Declared before source_ and so destroyed after it, because the source is given plain pointers
  // to it.
  RecordingHost host_;
  ComPtr<ISupBookSrc> source_;
};

TEST_F(Source, ReadsEveryKindOfCell) {
  // A short record has no column and takes the one after the cell before it, so the first one,
  // with nothing before it, is dropped. The RK value 7 << 2 | 2 is the integer 7. The second short
  // string asks for shared string 1 where only 0 exists: it stores nothing but still uses column
  // 3, which puts the logical value in column 4. The formula gives its stored result 2.5, not the
  // 1 it would compute. Column 0x4000 is one past the last.
  const Records cells{RowHeader(0),
                      Record{BrtShortReal}.U32(0).F64(9),
                      CellRecord(BrtCellRk, 1).U32(7 << 2 | 2),
                      Record{BrtShortIsst}.U32(0).U32(0),
                      Record{BrtShortIsst}.U32(0).U32(1),
                      Record{BrtShortBool}.U32(0).U8(1),
                      CellRecord(BrtCellError, 6).U8(0x07),
                      FormulaCell(7, 2.5, "1e 0100"),
                      CellRecord(BrtCellBlank, 8),
                      CellRecord(BrtCellRString, 9).U8(0).Text(u"rich"),
                      CellRecord(BrtCellReal, 0x4000).F64(1)};
  ASSERT_EQ(Load(PackageWithCells({.cells = cells}, {StringItem(u"shared", {{1, 1}})})), S_OK);
  ASSERT_EQ(source_->ReadSheetRanges({.ranges = {CellRange{}}}), S_OK);
  const std::map<i32, Scalar> expected{
      {1, 7.0}, {2, WStr(u"shared")}, {4, true},         {6, ErrorCode::DivideByZero},
      {7, 2.5}, {8, Scalar()},        {9, WStr(u"rich")}};
  EXPECT_EQ(host_.cells, expected);
}

TEST_F(Source, HandsOverTheRequestedRowsAndNoMore) {
  const Records rows{RowHeader(1), RowHeader(0x7FFFFFFF), RowHeader(5), RowHeader(7),
                     RowHeader(20)};
  ASSERT_EQ(Load(MakePackage({.sheets = {{.cells = rows}}})), S_OK);
  const auto onSheetRead = [this](i32, i32 last) {
    host_.calls.push_back("read " + std::to_string(last));
  };
  ASSERT_EQ(source_->ReadSheetRanges({1, {CellRange{}}}), S_OK);
  // The ranges are given out of order, yet the rows arrive in ascending order. Row 1 is present
  // but not requested, row 0x7FFFFFFF is beyond any sheet and leaves no trace, and the closing gap
  // ends at 10, the last row requested, so row 20 is not mentioned.
  ASSERT_EQ(source_->ReadSheetRanges({0, {{7, 10}, {5, 5}}, 2, onSheetRead}), S_OK);
  EXPECT_THAT(host_.calls, ElementsAre("empty 0-0", "empty 2-4", "row 5 mode 2", "empty 6-6",
                                       "row 7 mode 2", "read 7", "empty 8-10"));
  // What the callback throws does not pass through the call but becomes its result.
  EXPECT_EQ(source_->ReadSheetRanges({0, {{0, INT32_MAX}}, 0, [](i32, i32) { Throw(kCancelled); }}),
            kCancelled);
}

TEST_F(Source, GivesNamesOfOneTokenAndNumberFormats) {
  const auto name = [](i32 sheet, WStrView text, std::string_view tokens) {
    return Record{BrtName}.Zeros(5).I32(sheet).Text(text).Formula(tokens);
  };
  const auto cellFormat = [](u32 id) { return Record{BrtXF}.U16(0).U16(id).Zeros(12); };
  // The sheet table announces nine entries and holds two: entry 0 leads to the other workbook
  // rId9, entry 1 to this one. Far uses entry 0 and becomes a reference error, while Near uses
  // entry 1 and keeps its range.
  ASSERT_EQ(
      Load(MakePackage(
          {.afterSheets = {Record{BrtSupBookSrc}.Text(u"rId9"), Record{BrtSupSelf},
                           Record{BrtExternSheet}.U32(9).U32(0).Zeros(8).U32(1).Zeros(8),
                           name(-1, u"Rate", "1f 0000000000000c40"),
                           name(0, u"Rate", "17 0100 7800"), name(-1, u"Sum", "1e 0100 1e 0100 03"),
                           name(-1, u"Far", "3a 0000 00000000 0000"),
                           name(-1, u"Near", "3b 0100 01000000 02000000 0300 0400")},
           .styles = {Record{BrtFmt}.U16(164).Text(u"0.000"), Record{BrtBeginCellXFs},
                      cellFormat(200), cellFormat(164), Record{BrtEndCellXFs}}})),
      S_OK);
  // Names are found whatever their case. Scope 0 prefers its own Rate and falls back to the book
  // for Sum, whose three tokens are too many for a value. Scope 1 gets a name error although the
  // book has a Rate.
  EXPECT_EQ(NameValue(kBookScope, u"RATE"), Token(NumberToken{3.5}));
  EXPECT_EQ(NameValue(0, u"Rate"), Token(StringToken{u"x"}));
  EXPECT_EQ(NameValue(0, u"Sum"), Token(ErrorToken{ErrorCode::Ref}));
  EXPECT_EQ(NameValue(0, u"Far"), Token(ErrorToken{ErrorCode::Ref}));
  EXPECT_EQ(NameValue(1, u"Rate"), Token(ErrorToken{ErrorCode::Name}));
  EXPECT_EQ(std::get<RefToken>(NameValue(0, u"Near")).range, (CellRange{1, 2, 3, 4}));
  // Key 0 is General, and a cell format has its position plus one: the second gives key 2. The
  // first uses number format 200, which has no text, so key 1 is absent.
  EXPECT_EQ(host_.formats, (std::map<u32, WStr>{{0, u"General"}, {2, u"0.000"}}));
}

TEST_F(Source, TellsTheHostOfEveryFailure) {
  // A file that is not there does not fail the load; only the host hears of it, and names then
  // give an error.
  EXPECT_EQ(Load({.fileName = path_}), S_OK);
  EXPECT_EQ(host_.failure, STG_E_FILENOTFOUND);
  EXPECT_EQ(NameValue(kBookScope, u"Any"), Token(ErrorToken{ErrorCode::Name}));

  auto package = MakePackage({.sheets = {{.cells = {RowHeader(0)}}}});
  package.Set(kSheetPart, {{BrtBeginSheet}, {BrtBeginSheetData}, RowHeader(0)});
  // The sheet lacks its end records, which is noticed only when its rows are read.
  ASSERT_EQ(Load(package), S_OK);
  EXPECT_EQ(source_->ReadSheetRanges({0, {{0, 9}}}), kDamagedPart);

  package.parts.erase(kWorkbookPart);
  EXPECT_EQ(Load(package), kWorkbookPartMissing);
  EXPECT_EQ(host_.failure, kWorkbookPartMissing);
}

TEST_F(Source, LetsTheDialogAskUntilThePasswordFits) {
  EncryptedFile(u"secret");
  host_.passwords = {u"guess"};
  for (const auto answer : {kCancelled, kWrongPassword}) {
    host_.lastAnswer = answer;
    EXPECT_EQ(Load({.fileName = path_}), S_OK);
    EXPECT_EQ(host_.failure, answer);
    // Giving up leaves the source unopened, while a wrong password still counts as opened.
    EXPECT_EQ(source_->GetOpenStatus(), answer != kCancelled);
  }
  host_.passwords.push_back(u"secret");
  EXPECT_EQ(Load({.fileName = path_}), S_OK);
  EXPECT_EQ(source_->GetSourceText(), u"secret");
  EXPECT_THAT(host_.sheets, ElementsAre(kSheetName));

  // LinkedFile takes its password from user_, so those of host_ do not help it.
  EXPECT_EQ(ResultOf([&] { host::LinkedFile(application_, path_); }), kPasswordRequired);
  user_.password = u"secret";
  EXPECT_THAT(host::LinkedFile(application_, path_).SheetNames(), ElementsAre(kSheetName));
}

TEST(DocumentRights, MatchOnlyAUserWhoMayNotEditAndHasNotExpired) {
  // Blank lines part the users, and semicolons part the name, an unchecked field, the expiry and
  // the rights. Names and rights are compared with their case and as whole words: EDIT does not
  // count as DOCEDIT, nor fullcontrol as FULLCONTROL.
  const std::pair<WStr, bool> cases[] = {
      {u"ann", true},
      {u"bob;;;VIEW\n\nann;x;9999-01-01 00:00:00;EDIT|PRINT", true},
      {u"ann;;;fullcontrol", true},
      {u"ann;;2001-01-01 00:00:00;VIEW", false},
      {u"ann;;;VIEW|DOCEDIT", false},
      {u"ann;;;FULLCONTROL", false},
      {u"Ann", false},
  };
  for (const auto& [list, matches] : cases) {
    const auto sink = MakeCom<readsup_loc::KSrcNotify>(u"", nullptr);
    VARIANT lines = list;
    VARIANT user = WStr(u"ann");
    sink->FireEvent(FilterEvent::DocumentRights, 0, &lines);
    sink->FireEvent(FilterEvent::RightsUserName, 0, &user);
    // The list and the user are only stored; the match is worked out by the RightsCheck event.
    EXPECT_FALSE(sink->RightsMatch());
    sink->FireEvent(FilterEvent::RightsCheck, 0, nullptr);
    EXPECT_EQ(sink->RightsMatch(), matches) << ToUtf8(list);
  }
}

}  // namespace
}  // namespace test
