/*
 * Runs the command-line program through RunCommand and compares its status, output and error text
 * with exact expectations. Each test has a temporary folder of its own and the path of one book in
 * it, which the test fills by a command, by a save through host::BookFile or with a package built
 * from raw records. Status 1 stands for a file or request that fails and 2 for wrong usage.
 */
#include <gmock/gmock.h>

#include "host/application/book_file.h"
#include "platform/text.h"
#include "tests/support/command_line.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/round_trip.h"
#include "tests/support/temp_folder.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

class Commands : public testing::Test {
 protected:
  // The message begins with the path of `file_`, so this only suits commands that read that file.
  // Empty output is checked too: a failing command must not leave half a result.
  void ExpectFailure(const CommandResult& result, const std::string& cause) const {
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "xlsb: " + ToUtf8(file_) + ": " + cause + "\n");
  }

  // The order matters: `file_` is initialised from `folder_`. It is only a path until a test
  // writes there.
  const TempFolder folder_;
  const WStr file_ = folder_.PathOf(u"book.xlsb");
};

TEST_F(Commands, TheSampleSurvivesASaveOverItselfAndIsShown) {
  ASSERT_EQ(RunCommand({u"sample", file_}).status, 0);
  // Input and output are one path, so the save must not destroy what it still has to read.
  ASSERT_EQ(RunCommand({u"resave", file_, file_}).status, 0);
  EXPECT_EQ(RunCommand({u"show", file_}).output,
            "Order\tworksheet, A1:D5, 14 values, 4 formulas\n");
  // The sheet is called "Order"; lower case finds it as well. D4 shows a value with its formula: 7
  // * 2.75 = 19.25.
  EXPECT_THAT(RunCommand({u"show", file_, u"order"}).output,
              testing::EndsWith("A4\t緑茶\nB4\t7\nC4\t2.75\nD4\t19.25\t=B4*C4\n"
                                "A5\tTotal\nD5\t86.25\t=SUM(D2:D4)\n"));
  ExpectFailure(RunCommand({u"show", file_, u"Bill"}), "there is no sheet \"Bill\"");
}

TEST_F(Commands, TheSummaryCountsWhatASheetHolds) {
  const Records merged{{BrtBeginMergeCells, Hex("01000000")},
                       Record{BrtMergeCell}.U32(0).U32(1).U32(0).U32(1),
                       {BrtEndMergeCells}};
  // The two members of the group are counted and the group itself is not, hence 2 shapes.
  const auto file =
      FileOf(WithDrawing(Anchored(Group(Sp("a") + Sp("b"))), {.sheets = {{.after = merged}}}));
  EXPECT_EQ(RunCommand({u"show", file}).output, "Sheet1\tworksheet, 1 merged range, 2 shapes\n");
}

TEST_F(Commands, AFileCannotSendControlCharactersToTheTerminal) {
  // Printed raw, the line feed would forge a row of output and the escape sequence would clear the
  // screen. The blank cell C1 gets no line.
  const Records cells{RowHeader(0), CellRecord(BrtCellSt, 0).Text(u"a\nb\x1b[2J"),
                      CellRecord(BrtCellError, 1).U8(0x07), CellRecord(BrtCellBlank, 2)};
  const auto file = FileOf(MakePackage({.sheets = {{.cells = cells}}}));
  EXPECT_EQ(RunCommand({u"show", file, u"Sheet1"}).output, "A1\ta\\nb\\x1B[2J\nB1\t#DIV/0!\n");
}

TEST_F(Commands, AFileThatCannotBeOpenedGetsOneLineAndNoOutputFile) {
  const auto out = folder_.PathOf(u"out.xlsb");
  ExpectFailure(RunCommand({u"resave", file_, out}), "no such file");
  // A sound package that merely declares its workbook part as .xlsx, so the refusal must come from
  // the content type.
  auto xlsx = MakePackage();
  xlsx.contentTypes[kWorkbookPart] =
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
  for (const auto& content :
       {Bytes(), BytesOf("a,b\n1,2\n"), Zip({{"a.txt", BytesOf("a")}}), xlsx.ToZip()}) {
    WriteFile(file_, content);
    ExpectFailure(RunCommand({u"resave", file_, out}),
                  "not an .xlsb workbook, or one that is cut short");
  }
  // Only the input is left: neither the output nor a leftover temporary file was created.
  EXPECT_EQ(folder_.Names().size(), 1u);
}

TEST_F(Commands, AnEncryptedFileNeedsItsPasswordAlsoAfterASave) {
  const auto book = Open(MakePackage());
  host::BookFile encrypted(SharedApplication(), *book);
  encrypted.Sink().SetSavePassword(u"secret");
  encrypted.Save(FilterMedium::OfPath(file_));

  // The save is given no new password, yet the checks below find the file still encrypted with the
  // old one.
  EXPECT_EQ(RunCommand({u"resave", file_, file_}, "secret").status, 0);
  ExpectFailure(RunCommand({u"show", file_}),
                "the file is encrypted; give its password in XLSB_PASSWORD");
  ExpectFailure(RunCommand({u"show", file_}, "guess"), "wrong password");
  EXPECT_EQ(RunCommand({u"show", file_}, "secret").output, "Sheet1\tworksheet\n");
}

// The plain form of an encrypted file is kept in TMPDIR, and a fault there is not the file's.
TEST_F(Commands, AFolderForTemporaryFilesThatFailsIsNamed) {
  const auto book = Open(MakePackage());
  host::BookFile encrypted(SharedApplication(), *book);
  encrypted.Sink().SetSavePassword(u"secret");
  encrypted.Save(FilterMedium::OfPath(file_));
  // Two ways to fail: a path that exists but is the book itself, and one that does not exist.
  const auto notAFolder = ToUtf8(folder_.PathOf(u"book.xlsb"));
  const auto missing = ToUtf8(folder_.PathOf(u"gone"));
  const char* former = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer from getenv; afterwards `former` only tells
  // whether the variable was set.
  const std::string formerValue = former ? former : "";
  for (const auto& folder : {notAFolder, missing}) {
    setenv("TMPDIR", folder.c_str(), 1);
    const auto result = RunCommand({u"show", file_}, "secret");
    ExpectFailure(result, "no temporary file can be made in " + folder + " (TMPDIR)");
  }
  former ? setenv("TMPDIR", formerValue.c_str(), 1) : unsetenv("TMPDIR");
  EXPECT_EQ(RunCommand({u"show", file_}, "secret").output, "Sheet1\tworksheet\n");
}

TEST_F(Commands, FetchPrintsTheCellsOfARangeOrOfAName) {
  // Rate refers to B2 through the one entry of the sheet table, while Seven is the constant 7 and
  // has no cell.
  const Records names{
      Record{BrtSupSelf}, Record{BrtExternSheet}.U32(1).U32(0).I32(0).I32(0),
      Record{BrtName}.Zeros(5).I32(-1).Text(u"Rate").Formula("3a 0000 01000000 0100"),
      Record{BrtName}.Zeros(5).I32(-1).Text(u"Seven").Formula("1e 0700")};
  const Records cells{RowHeader(1), CellRecord(BrtCellSt, 0).Text(u"a\tb"),
                      CellRecord(BrtCellReal, 1).F64(1.5), CellRecord(BrtCellBool, 2).U8(1)};
  WriteFile(file_, MakePackage({.sheets = {{.cells = cells}}, .afterSheets = names}).ToZip());

  // C2 lies outside the range and empty cells print nothing. The tab inside A2 is escaped because
  // tabs separate the fields.
  EXPECT_EQ(RunCommand({u"fetch", file_, u"sheet1", u"A1:B9"}).output,
            "Sheet1!A2\ta\\x09b\tGeneral\nSheet1!B2\t1.5\tGeneral\n");
  EXPECT_EQ(RunCommand({u"fetch", file_, u"Sheet1", u"rate"}).output, "Sheet1!B2\t1.5\tGeneral\n");
  EXPECT_EQ(RunCommand({u"fetch", file_, u"Sheet1", u"Seven"}).output, "Seven\t7\n");
  ExpectFailure(RunCommand({u"fetch", file_, u"Other", u"A1"}), "there is no sheet \"Other\"");
}

TEST_F(Commands, WrongUsageHasItsOwnStatus) {
  EXPECT_EQ(RunCommand({}).status, 2);
  EXPECT_THAT(RunCommand({u"shoe"}).errors, testing::StartsWith("xlsb: \"shoe\" is no command\n"));
  EXPECT_EQ(RunCommand({u"resave", file_}).status, 2);
  EXPECT_EQ(RunCommand({u"show", file_, u"a", u"b"}).status, 2);
  EXPECT_EQ(RunCommand({u"--help"}).status, 0);
}

}  // namespace
}  // namespace test
