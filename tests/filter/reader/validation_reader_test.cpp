#include <gmock/gmock.h>

#include "sdk/names.h"
#include "sdk/validations.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

constexpr auto kNine = "1e 0900";
constexpr auto kYesOrNo = "17 0300 7900 2c00 6e00";

Record Validation(u32 flags, std::string_view formula1, std::string_view formula2 = {}) {
  auto record = Record{BrtDVal}.U32(flags).U32(1).Rfx(0, 9, 1, 1);
  return record.Text(u"Stop").NoText().NoText().Text(u"Type").Formula(formula1).Formula(formula2);
}

TEST(Validations, ComeBackAsTheyWere) {
  const Records records = {
      // The input message's box was closed where it stood; a flag and a word that nothing uses.
      Record{BrtBeginDVals}.U16(0x0101).U32(0x13C).U32(0x8E).U32(1).U32(7),
      Validation(0x00140B11, kFormulaOne, kNine),
      Validation(0x00080083, kYesOrNo),
      // Bit 26, which no setting holds, as Excel wrote it.
      Validation(0x040C0183, kYesOrNo),
      // Bit 24, which the extended record gives to its formulas.
      Validation(0x010C0183, kYesOrNo),
      // Marked volatile, as a list that names a volatile name is in files.
      Validation(0x000C0103, "19 01 0000  1e 0100"),
      // A list of its own, marked volatile, with NULs between its entries as Excel writes them.
      Validation(0x00080083, "19 01 0000  17 0300 7900 0000 6e00"),
      // Texts that are there but empty, beside absent ones.
      Record{BrtDVal}
          .U32(0x00080083)
          .U32(1)
          .Rfx(0, 9, 1, 1)
          .Text(u"")
          .NoText()
          .Text(u"")
          .Text(u"Type")
          .Formula(kYesOrNo)
          .Formula({}),
      {BrtEndDVals},
  };
  const auto book = Open(PackageWithSheetRecords(records));
  const auto& read = book->Sheet(0).Get<IValidations>().All().front();
  EXPECT_EQ(read.type, ValidationType::WholeNumber);
  EXPECT_EQ(read.comparison, Comparison::NotBetween);
  EXPECT_EQ(read.errorStyle, ValidationErrorStyle::Warning);
  EXPECT_TRUE(read.allowBlank && !read.showList && read.showPrompt && !read.showError);
  EXPECT_EQ(read.Texts().errorTitle + read.Texts().promptText, u"StopType");
  EXPECT_EQ(read.formula2, TokenVector{IntegerToken{9}});
  EXPECT_EQ(book->Sheet(0).Get<IValidations>().PromptBox().left, 0x13Cu);
  EXPECT_EQ(Block(Save(*book).RecordsOf(kSheetPart), BrtBeginDVals, BrtEndDVals), records);
}

TEST(Validations, FromAFileKeepTheFormulasThatTheirTypeOrOperatorDoesNotUse) {
  const std::pair<Record, Record> cases[] = {
      {Validation(0x00F2CC39, kFormulaOne, kNine), Validation(0, kFormulaOne, kNine)},
      // Any value, with the bounds that it had before, as files keep them.
      {Validation(0x000C0100, "1e 0000", "1e 0000"), Validation(0x000C0100, "1e 0000", "1e 0000")},
      {Validation(0x00400001, kFormulaOne, kNine), Validation(0x00400001, kFormulaOne, kNine)},
      {Validation(0x00400004, kFormulaOne), Validation(0x00400004, "1f 000000000000f03f")},
      {Validation(0x00000001, "ff", kNine), Validation(0x00000001, {}, kNine)},
  };
  for (const auto& [stored, saved] : cases) {
    EXPECT_EQ(FirstOf(ResaveSheet({stored}), BrtDVal), saved);
  }

  const auto offGrid = Record{BrtDVal}.U32(1).U32(1).Rfx(0, 0, 0, kColumnCount);
  EXPECT_EQ(AllOf(ResaveSheet({offGrid}), BrtBeginDVals), Records());
}

TEST(Validations, MadeInTheHostWriteOnlyTheFormulasThatTheyUse) {
  const auto book = Open(MakePackage());
  auto& validations = book->Sheet(0).Get<IValidations>();
  const TokenVector one = {IntegerToken{1}};
  const TokenVector nine = {IntegerToken{9}};
  validations.Add({.ranges = {{}}, .formula1 = one, .formula2 = nine});
  validations.Add({.ranges = {{}},
                   .type = ValidationType::WholeNumber,
                   .comparison = Comparison::Greater,
                   .formula1 = one,
                   .formula2 = nine});

  const auto saved = AllOf(Save(*book).RecordsOf(kSheetPart), BrtDVal);
  const auto record = [](u32 flags, std::string_view formula1) {
    return Record{BrtDVal}
        .U32(flags)
        .U32(1)
        .Rfx(0, 0, 0, 0)
        .NoText()
        .NoText()
        .NoText()
        .NoText()
        .Formula(formula1)
        .Formula({});
  };
  EXPECT_EQ(saved, (Records{record(0, {}), record(0x00400001, kFormulaOne)}));
}

TEST(Validations, ThatNameASheetAreFutureRecords) {
  // One formula for each of `words`, the word in front of it, which writers usually fill with 2.
  const auto extended = [](u32 flags, u32 header = 6, u32 rangeFlags = 2,
                           const std::vector<u32>& words = {2}) {
    auto record = Record{BrtDVal14}.U32(header).U32(1).U32(rangeFlags).U32(1).Rfx(1, 1, 2, 5);
    record.U32(words.size());
    for (const auto word : words) {
      record.U32(word).U32(15).U32(0).Raw("3b 0000 01000000 0e000000 0400 0400");
    }
    return record.U32(flags).NoText().NoText().NoText().NoText();
  };
  const Records block = {
      Record{BrtFRTBegin}.U32(0x0E02),
      // The prompt box's fields as this block gives them, which need not be the standard ones,
      // after a header whose bits mean nothing.
      Record{BrtBeginDVals14}.U32(0x8000'0100).U16(1).U32(1).U32(0x10).U32(1).U32(5),
      extended(0x010C0103),
      // Bits of the header that say nothing of its ranges and formulas, as a file had them.
      extended(0x010C0103, 0x80000106),
      // The flags of its list of ranges, as a file had them.
      extended(0x010C0103, 6, 0x0B),
      // The words in front of its formulas, as a file had them: of both bounds, and of the upper
      // bound alone.
      extended(0x03000001, 6, 2, {0, 0x8002}),
      extended(0x02000001, 6, 2, {3}),
      {BrtEndDVals14},
      {BrtFRTEnd},
  };
  const auto packageWith = [](const Records& records) {
    return MakePackage(
        {.sheets = {{.after = records}, {.name = u"Lists"}}, .afterSheets = ReferenceToSheet(1)});
  };
  const auto saved =
      Resave(packageWith(Records{Validation(1, kFormulaOne, kNine)} + block)).RecordsOf(kSheetPart);
  EXPECT_EQ(FirstOf(saved, BrtBeginDVals), Record{BrtBeginDVals}.Zeros(14).U32(1));
  EXPECT_EQ(Block(saved, BrtFRTBegin, BrtFRTEnd), block);

  const auto book = Open(packageWith({extended(0x02000001)}));
  const auto& upperBoundOnly = book->Sheet(0).Get<IValidations>().All().front();
  EXPECT_TRUE(upperBoundOnly.formula1.empty() && !upperBoundOnly.formula2.empty());
}

TEST(Validations, WithAnotherSheetsNameOrTooManyRangesAreFutureRecordsToo) {
  const auto book = Open(MakePackage({.sheets = {{}, {.name = u"Lists"}}}));
  const NameToken items{.index = book->Get<INames>().Add(
                            {.text = u"Items", .scope = 1, .formula = {IntegerToken{1}}}),
                        .operandClass = OperandClass::Reference,
                        .qualified = true};
  auto& validations = book->Sheet(0).Get<IValidations>();
  validations.Add({.ranges = {{}}, .type = ValidationType::List, .formula1 = {items}});
  validations.Add({.ranges = RangeList(8192)});
  validations.Add({.ranges = RangeList(8191)});

  const auto saved = Save(*book).RecordsOf(kSheetPart);
  EXPECT_EQ(AllOf(saved, BrtDVal14).size(), 2u);
  EXPECT_EQ(AllOf(saved, BrtDVal).size(), 1u);
}

TEST(Validations, OfOneTextThatTheFileDoesNotMarkAsAListInFullGainTheMarkOnlyWhenTheListChanges) {
  const auto book = Open(PackageWithSheetRecords({Validation(0x00080003, kYesOrNo)}));
  auto& validations = book->Sheet(0).Get<IValidations>();
  auto changed = validations.All().front();
  changed.formula1 = {StringToken{u"y,n,m"}};
  validations.Add(changed);

  const Records expected = {Validation(0x00080003, kYesOrNo),
                            Validation(0x00080083, "17 0500 7900 2c00 6e00 2c00 6d00")};
  EXPECT_EQ(AllOf(Save(*book).RecordsOf(kSheetPart), BrtDVal), expected);
}

TEST(Validations, UseTheSheetsOwnNameWithoutChangingTheBook) {
  const auto book = Open(MakePackage());
  auto& names = book->Get<INames>();
  const TokenVector formula = {
      NameToken{.index = names.Add({.text = u"Items", .formula = {IntegerToken{1}}}),
                .operandClass = OperandClass::Reference}};
  names.Add({.text = u"Items", .scope = 0, .formula = {IntegerToken{2}}});
  auto& validations = book->Sheet(0).Get<IValidations>();
  validations.Add({.ranges = {{}}, .type = ValidationType::List, .formula1 = formula});

  const auto reopened = Open(Save(*book));
  const auto& saved = reopened->Sheet(0).Get<IValidations>().All().front().formula1;
  EXPECT_EQ(reopened->Get<INames>().At(std::get<NameToken>(saved.at(0)).index).scope, 0);
  EXPECT_EQ(validations.All().front().formula1, formula);
}

}  // namespace
}  // namespace test
