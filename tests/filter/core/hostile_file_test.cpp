// A file made to exhaust time, memory or the stack ends its open promptly, with a clear error where
// it cannot be read.

#include "tests/filter/core/request_fixture.h"
#include "tests/support/cell_fixture.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/pivot_fixture.h"
#include "tests/support/rich_workbook.h"

namespace test {
namespace {

// Each test builds a small workbook, plants one extreme value or structure in it and checks the
// exact result of opening it. Some must be refused as over a limit or damaged, while others must
// still open because the excess can be ignored. The fixture's helpers build the package around the
// planted records.
constexpr u32 kHugeCount = 0x80000000;

class HostileFile : public RequestTest {
 protected:
  // Uses a new book for each call, so one open cannot affect the next.
  HRESULT Open(ByteView file) { return RecordedBook(application_).Open(FileWith(file)); }

  static Bytes WithSheetRecords(const Records& cells, const Records& after = {}) {
    return MakePackage({.sheets = {{.cells = cells, .after = after}}}).ToZip();
  }

  // The single cell refers to string 0, so the sheet makes use of the planted item.
  static Bytes WithSharedString(const Record& begin, const Record& item) {
    auto package =
        MakePackage({.sheets = {{.cells = {RowHeader(0), CellRecord(BrtCellIsst, 0).U32(0)}}}});
    package.Add(kWorkbookPart, PartKind::SharedStrings, kSharedStringsPart,
                Nest(begin, {item}, BrtEndSst));
    return package.ToZip();
  }
};

TEST_F(HostileFile, APackageThatInflatesHugelyIsRefused) {
  auto bomb = MakePackage();
  // 80 MiB of zeros, which deflate shrinks to a tiny fraction.
  bomb.parts[kSheetPart] = Bytes(80 << 20);
  EXPECT_EQ(Open(bomb.ToZip()), kLimitExceeded);
}

TEST_F(HostileFile, AnAbsurdSpinCountIsRefusedBeforeItIsSpun) {
  const auto file = Encrypted(RichWorkbook().ToZip(), user_.password.emplace(u"secret"), 10);
  // The unchanged file has to open first, so that the later refusal can only come from the changed
  // count.
  EXPECT_EQ(Open(file), S_OK);
  const auto container = StgOpenStorageOnStream(*CreateMemoryStream(file));
  auto info = std::string(AsChars(ReadAll(*container->OpenStream(kEncryptionInfoName))));
  const std::string spins = "spinCount=\"10\"";
  // The new text does not contain the old one, so searching again from the same place moves on and
  // the loop ends.
  for (auto at = info.find(spins); at != std::string::npos; at = info.find(spins, at)) {
    info.replace(at, spins.size(), "spinCount=\"4000000000\"");
  }
  WriteAll(*container->CreateStream(kEncryptionInfoName), AsBytes(info));
  const auto changed = CreateMemoryStream();
  WriteCompoundFile(*container, *changed);
  EXPECT_EQ(Open(ReadAll(*changed)), kLimitExceeded);
}

TEST_F(HostileFile, ACountOfTwoToTheThirtyFirstIsCutToWhatFollows) {
  const auto row = RowHeader(0);
  // One huge count per file, with little data behind it: shared strings, the runs of a rich
  // string, the length of a formula, and the ranges of a conditional format and of a data
  // validation. Reserving memory or looping by the count itself would take two thousand million
  // items.
  const Bytes files[] = {
      WithSharedString(Record{BrtBeginSst}.U32(kHugeCount).U32(kHugeCount),
                       StringItem(u"Rich", {{1, 0}})),
      WithSharedString(Record{BrtBeginSst}.U32(1).U32(1),
                       Record{BrtSSTItem}.U8(1).Text(u"Rich").U32(kHugeCount).U16(1).U16(0)),
      WithSheetRecords(
          {row, CellRecord(BrtFmlaNum, 0).F64(1).U16(0).U32(kHugeCount).Raw("1e0100")}),
      WithSheetRecords(
          {row},
          Nest(Record{BrtBeginConditionalFormatting}.U32(1).U32(0).U32(kHugeCount).Rfx(0, 9, 0, 0),
               {}, BrtEndConditionalFormatting)),
      WithSheetRecords({row}, Nest(Record{BrtBeginDVals}.Zeros(14).U32(1),
                                   {Record{BrtDVal}
                                        .U32(0x21)
                                        .U32(kHugeCount)
                                        .Rfx(0, 9, 1, 1)
                                        .NoText()
                                        .NoText()
                                        .NoText()
                                        .Formula("1e0100")
                                        .Formula({})},
                                   BrtEndDVals)),
  };
  for (const auto& file : files) EXPECT_EQ(Open(file), S_OK);
}

TEST_F(HostileFile, DeepNestingIsRefusedOrReadWithoutRecursion) {
  constexpr size_t kDepth = 100'000;
  const auto formula = [](const std::string& tokens) {
    return WithSheetRecords({RowHeader(0), FormulaCell(0, 1, tokens)});
  };
  // 1e0100 pushes the number 1 and 03 adds the top two operands, so this is a sum nested 50,000
  // deep. The next two lines wrap a single operand 100,000 times, in parentheses (15) and in minus
  // signs (13).
  EXPECT_EQ(Open(formula("1e0100" + Repeated("1e0100 03", kDepth / 2))), S_OK);
  EXPECT_EQ(Open(formula("1e0100" + Repeated("15", kDepth))), S_OK);
  EXPECT_EQ(Open(formula("1e0100" + Repeated("13", kDepth))), S_OK);

  // The BrtDrawing record names the relationship through which the sheet reaches the drawing part.
  // Unlike the formulas, XML of this depth is refused.
  auto package = MakePackage({.sheets = {{.after = {Record{BrtDrawing}.Text(u"drawing")}}}});
  AddPart(package, kSheetPart, "drawing", "drawing", kDrawingPart, "application/xml",
          Repeated("<a>", kDepth) + Repeated("</a>", kDepth));
  EXPECT_EQ(Open(package.ToZip()), kLimitExceeded);
}

TEST_F(HostileFile, ARecordLongerThanItsPartIsDamage) {
  auto package = MakePackage();
  auto& sheet = package.parts[kSheetPart];
  // Serializing the first record again gives its length in bytes, so the insertion falls exactly
  // between two records.
  const auto first = Serialize({ParseRecords(sheet).front()});
  // Type 0, then a size of four 7-bit groups with all bits set: 268,435,455 bytes, far more than
  // the part holds.
  const auto longest = Hex("00 ffffff7f");
  sheet.insert(sheet.begin() + first.size(), longest.begin(), longest.end());
  EXPECT_EQ(Open(package.ToZip()), kDamagedPart);
}

}  // namespace
}  // namespace test
