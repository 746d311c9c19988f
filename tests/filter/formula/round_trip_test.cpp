// Formula bytes through the decoder, the host's pool and the encoder.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/filter/formula/formula_rig.h"

namespace test {
namespace {

using xlsb::FormulaSource;
using xlsb::XlsbFormulaKind;

class FormulaRoundTrip : public testing::Test, protected FormulaRig {
 protected:
  std::string TextOf(TokenSpan tokens) {
    return ToUtf8(book.Get<IFormulas>().ToText(tokens, BookNotation::Path));
  }
};

struct Case {
  std::string text;
  std::string rgce;
  std::string rgcb{};
};

const std::string kArrayToken = "60 0000000000000000000000000000";

TEST_F(FormulaRoundTrip, KeepsMeaningAndBytes) {
  const Case cases[] = {
      {"A1+1", "44 00000000 00c0  1e 0100  03"},
      {"-$B$3%^0.5", "44 02000000 0100  13 14  1f 000000000000e03f  07"},
      {R"(("a"""&TRUE)<>#DIV/0!)", "17 0200 6100 2200  1d 01  08 15  1c 07  0e"},
      // Any byte but 0 is TRUE, and stays as the file had it.
      {"TRUE=FALSE", "1d 02  1d 00  0b"},
      {"1<2<=3>=4>5=6", "1e0100 1e0200 09 1e0300 0a 1e0400 0c 1e0500 0d 1e0600 0b"},
      {"SUM(A$1:$XFD9,,C:D,$2:$3)",
       "25 00000000 08000000 0040 ffbf  16  25 00000000 ffff0f00 0240 0340"
       "25 01000000 02000000 0000 ff3f  42 04 0400"},
      {"ROUND(A1,2)", "64 00000000 00c0  1e 0200  61 1b00"},
      {"SUM(1)+SUM(2)", "1e0100  19 10 0000  1e0200  42 01 0400  03"},
      // The unused data word of the short SUM and the unused bytes of an array constant stay as
      // a file had them.
      {"SUM(1)", "1e0100  19 10 2cc7"},
      {"{1}", "40 00000000 ffff1e34 0006 06c0 2501", "01000000 01000000  00 000000000000f03f"},
      {"RAND()", "19 01 0000  41 3f00"},
      // Marks of kinds that the host does not read, one of which also marks the formula volatile.
      {"1+2", "19 20 0700  1e0100  1e0200  03"},
      {"RAND()", "19 21 0000  41 3f00"},
      {"RAND()", "19 01 0000  19 20 0000  41 3f00"},
      {"INFO(A1)", "19 01 0000  44 00000000 00c0  41 f400"},
      {"SUMIF(#REF!,#REF!)", "2b 000000000000000000000000  4a 000000000000  42 02 5901"},
      // Excel marks no formula volatile for a range operator.
      {"A1:B1", "24 00000000 00c0  24 00000000 01c0  11"},
      {"IF(A1,1,2)",
       "44 00000000 00c0  19 02 0700  1e 0100  19 08 0a00  1e 0200  19 08 0300  42 03 0100"},
      {"IF(1,IF(2,3))",
       "1e0100  19 02 1600  1e0200  19 02 0700  1e0300  19 08 0300  22 02 0100"
       "19 08 0300  42 02 0100"},
      {R"(CHOOSE(1,"a",2))",
       "1e0100  19 04 0200 0600 0f00 1600  17 0100 6100  19 08 0a00  1e0200  19 08 0300"
       "42 03 6400"},
      {R"({1,"a";TRUE,#N/A})", kArrayToken,
       "02000000 02000000  00 000000000000f03f  01 0100 6100  02 01  04 2a000000"},

      {"Jan!A1", "5a 0100 00000000 00c0"},
      {"'Jan:Feb 2'!$A$1:$B$2", "3b 0200 00000000 01000000 0000 0100"},
      {"Jan!#REF!", "5c 0100 000000000000"},
      // What a deleted reference leaves in place of its cells, as files converted from older
      // formats have it.
      {"#REF!+#REF!", "2a 00000000 1880  2b 06000800 06000800 2e00 2e00  03"},
      {"Jan!#REF!", "5c 0100 02000100 0000"},
      {"SUM(Jan!#REF!)", "5d 0100 ffffffff 05000000 ffff 0bc0  42 01 0400"},
      // A range between sheets, which Excel marks as a reference to work out.
      {"SUM(Jan!A1:Jan!B1)",
       "29 1300  3a 0100 00000000 00c0  3a 0100 00000000 01c0  11  42 01 0400"},
      {"#REF!$A$1", "5a 0300 00000000 0000"},
      {R"('C:\Data\[Prices.xlsb]List'!B2)", "5a 0500 01000000 01c0"},

      {"Rate*Rate", "43 01000000  43 02000000  05"},
      {"Jan!Rate", "59 0000 02000000"},
      {R"('C:\Data\Prices.xlsb'!Tax(1))", "39 0400 01000000  1e0100  42 02 ff00"},
      {"CONCAT(1,NOVEL())", "23 03000000  1e0100  23 07000000  22 01 ff00  42 03 ff00"},
      {"@A1", "23 04000000  24 00000000 00c0  42 02 ff00"},
      {"LAMBDA(x,x)(2)", "23 05000000  23 06000000  23 06000000  22 03 ff00  1e0200  42 02 ff00"},
      {"EFFECT(1,2)", "1e0100 1e0200  41 be01"},

      {"Sales", "18 19 0100 0000 07000000 0000 0000"},
      {"Sales[[#This Row],[Net '#]]", "18 19 0100 4104 07000000 0100 0100"},
      // Bits of the flags that name nothing stay as they were read, and so do the column words
      // of the columns that are not named.
      {"Sales[[#This Row],[Net '#]]", "18 19 0100 4106 07000000 0100 0100"},
      {"Sales[[#This Row],[Net '#]]", "18 19 0100 4104 07000000 0100 0300"},
      {"Sales", "18 19 0100 0000 07000000 0200 0300"},
      {"SUM(Sales[[#This Row],[Item]:[Net '#]])", "18 19 0100 4202 07000000 0000 0100  19 10 0000"},
      {"Sales[[#Headers],[#Data],[Item]:[Net '#]]", "18 19 0100 1a00 07000000 0000 0100"},
      {"Sales[[#Data],[#Totals]]+{1}", "18 19 0100 3008 07000000 0000 0000" + kArrayToken + "03",
       "01000000 01000000  00 000000000000f03f"},
      {R"('C:\Data\Prices.xlsb'!T[[#Totals],[a]:[b]])", "18 19 0500 2220 ffffffff 0000 0000",
       "01 0800 0100 5400  0000 02  00 0200 0100 6100  01 0200 0100 6200"},
      {R"('C:\Data\Prices.xlsb'!T[[#Totals],[a]])", "18 19 0500 2122 ffffffff 0100 0100",
       "01 0800 0100 5400  0000 01  00 0200 0100 6100"},
      // Flags that span more columns than are named, even more than the format has a name for.
      {"#REF!", "18 19 0500 0320 ffffffff 0000 0000",
       "01 0000 0100 5400  0000 01  00 0200 0100 6100"},

      // Results kept from the last calculation, with the bytes beside them as read.
      {"G9:K9 I7:I12",
       "46 00e6d01b 1b00  25 08000000 08000000 06c0 0ac0  25 06000000 0b000000 08c0 08c0  0f",
       "01000000 08000000 08000000 08000000 08000000"},
      {"SUM(A1:B2 C3)",
       "26 00000000 1500  25 00000000 01000000 00c0 01c0  24 02000000 02c0  0f  42 01 0400",
       "00000000"},
      {"A8:C8 B7:B9+1",
       "47 0f000000 1b00  25 07000000 07000000 00c0 02c0  25 06000000 08000000 01c0 01c0  0f"
       "1e0100  03"},
      {"A1 A1", "68 00000000 0f00  24 00000000 00c0  24 00000000 00c0  0f"},
      // The areas come before the extra data of the subexpression's own tokens.
      {"{1} A1", "46 00000000 1700" + kArrayToken + "24 00000000 00c0  0f",
       "01000000 00000000 00000000 00000000 00000000  01000000 01000000  00 000000000000f03f"},
      {"(A1 A1) (A1 A1)",
       "26 00000000 1700  66 00000000 0f00  24 00000000 00c0  24 00000000 00c0  0f  15"
       "24 00000000 00c0  24 00000000 00c0  0f  15  0f",
       "00000000  00000000"},
  };
  for (const auto& [text, rgce, rgcb] : cases) {
    const auto& formula = Decode(rgce, rgcb);
    EXPECT_EQ(TextOf(formula.tokens), text);
    EXPECT_EQ(Encode(formula.tokens), Formula(rgce, rgcb)) << text;
  }
}

TEST_F(FormulaRoundTrip, AMarkKeepsTheSpacesWithinItAndThoseBeforeIt) {
  const Case cases[] = {
      {"SUM( Jan!A1:Jan!B1)",
       "29 1700  19 40 0001  3a 0100 00000000 00c0  3a 0100 00000000 01c0  11  42 01 0400"},
      {"SUM(1, Jan!A1:Jan!B1)",
       "1e 0100  19 40 0001  29 1300  3a 0100 00000000 00c0  3a 0100 00000000 01c0  11"
       "42 02 0400"},
      {" \n Jan!A1:Jan!B1",
       "19 40 0001  29 1700  19 40 0101  3a 0100 00000000 00c0  3a 0100 00000000 01c0  11"},
      {" A1 A1", "19 40 0001  46 00000000 0f00  24 00000000 00c0  24 00000000 00c0  0f",
       "00000000"},
  };
  for (const auto& [text, rgce, rgcb] : cases) {
    EXPECT_EQ(Encode(Decode(rgce, rgcb).tokens), Formula(rgce, rgcb)) << text;
  }
}

TEST_F(FormulaRoundTrip, KeepsSpacesAndRowsPastTheGridAsRead) {
  const Case cases[] = {
      {"=  1 +\\n2", "19 40 0602  1e0100  19 40 0101  1e0200  19 40 0001  03"},
      {"IF(A1, 1, 2)",
       "44 00000000 00c0  19 02 0b00  19 40 0001 1e0100  19 08 0e00  19 40 0001 1e0200"
       "19 08 0300  42 03 0100"},
      {"SUM (A1 )", "44 00000000 00c0  19 40 0401  19 40 0201  42 01 0400"},
      {"( 1)", "19 40 0001 1e0100  19 40 0201  15"},
      {"Tax( 1)", "39 0400 01000000  19 40 0001 1e0100  42 02 ff00"},
      {"= Tax(1)", "19 40 0601  39 0400 01000000  1e0100  42 02 ff00"},
      {"IFERROR(A1,B1)", "44 00000000 00c0  19 80 0700  44 00000000 01c0  19 08 0200  41 e001"},
      {"rows past the grid", "24 05001000 0000  25 00001000 00002000 0000 0000  03"},
  };
  for (const auto& [text, rgce, rgcb] : cases) {
    const auto& formula = Decode(rgce, rgcb);
    EXPECT_TRUE(formula) << text;
    EXPECT_EQ(Encode(formula.tokens), Formula(rgce, rgcb)) << text;
  }
}

// Spaces stand in front of a token, so those that no token follows go; and an area as far apart
// as 32 bits allow is no whole row or column, and has a text.
TEST_F(FormulaRoundTrip, SpacesBeforeNothingGoAndTheFarthestRowsHaveAText) {
  const struct {
    std::string rgce;
    size_t tokenCount;
  } kCases[] = {{"19 40 0001", 0},
                {"19 40 fd31", 0},
                {"1e0100  19 40 0001", 1},
                {"19 40 0400  19 08 0000", 0},
                {"25 00000080 ffffff7f 0000 ffff", 1}};
  for (const auto& [rgce, tokenCount] : kCases) {
    const auto& formula = Decode(rgce, "");
    ASSERT_TRUE(formula) << rgce;
    EXPECT_EQ(formula.tokens.size(), tokenCount) << rgce;
    EXPECT_NO_THROW(Encode(formula.tokens)) << rgce;
    EXPECT_NO_THROW(TextOf(formula.tokens)) << rgce;
  }
}

TEST_F(FormulaRoundTrip, RewritesWhatHasNoMeaningOfItsOwn) {
  const struct {
    Case read;
    std::string written;
  } cases[] = {
      {{"a result whose subexpression ends within a token",
        "46 00000000 0300  24 00000000 0000  24 00000000 0000  0f", "00000000"},
       "24 00000000 0000  24 00000000 0000  0f"},
      {{"a mark of a kind that the host does not read, within the formula",
        "1e0100  19 20 0000  1e0200  03"},
       "19 20 0000  1e0100  1e0200  03"},
      // Beside the bit of their kind, those of a short SUM and of a jump are reserved.
      {{"a short SUM with reserved bits", "1e0100  19 91 0000"}, "1e0100  19 10 0000"},
      {{"jumps with reserved bits",
        "44 00000000 00c0  19 22 0700  1e 0100  19 48 0a00  1e 0200  19 09 0300  42 03 0100"},
       "44 00000000 00c0  19 02 0700  1e 0100  19 08 0a00  1e 0200  19 08 0300  42 03 0100"},
      // A mark of two such kinds is no jump that could be kept where it stood.
      {{"a mark of two kinds",
        "44 00000000 00c0  19 0a 0700  1e 0100  19 08 0a00  1e 0200  19 08 0300  42 03 0100"},
       "44 00000000 00c0  19 02 0700  1e 0100  19 08 0a00  1e 0200  19 08 0300  42 03 0100"},
      {{"a reversed area", "25 05000000 01000000 03c0 01c0"}, "25 01000000 05000000 01c0 03c0"},
      // Not wrapped onto the grid as an offset would be, nor taken for a row before the first.
      {{"a row past the grid beyond what a row holds", "25 07000000 11feffff 59c0 ffc0"},
       "25 07000000 ffffff7f 59c0 ffc0"},
      {{"a sheet that is not there", "5a 0700 01000000 0100"}, "5c 0300 000000000000"},
      {{"a table that is not there", "18 19 0100 0000 08000000 0000 0000"}, "1c 17"},
      {{"a deleted table of another book", "18 19 0400 0030 ffffffff 0000 0000"}, "1c 17"},
  };
  for (const auto& [read, written] : cases) {
    EXPECT_EQ(Encode(Decode(read.rgce, read.rgcb).tokens), Formula(written)) << read.text;
  }
  // What a short array constant leaves out is blank.
  EXPECT_EQ(Encode(Decode(kArrayToken, "01000000 02000000  00 000000000000f03f").tokens),
            Formula(kArrayToken, "01000000 02000000  00 000000000000f03f  01 0000"));
}

TEST_F(FormulaRoundTrip, AListOfAValidationKeepsItsSeparatorsWhileItReadsTheSame) {
  const std::string list = "17 0500 6100 0000 6200 2c00 6300";
  auto tokens = Decode(list, {}, FormulaSource::Validation).tokens;
  ASSERT_EQ(TextOf(tokens), R"("a,b,c")");
  EXPECT_EQ(Encode(tokens, XlsbFormulaKind::ValidationList), Formula(list));

  std::get<StringToken>(tokens.at(0)).text = u"a,b,d";
  EXPECT_EQ(Encode(tokens, XlsbFormulaKind::ValidationList),
            Formula("17 0500 6100 2c00 6200 2c00 6400"));
}

TEST_F(FormulaRoundTrip, SharedFormulaIsBoundToItsAnchorAndBack) {
  // Each is one row up and one column to the left; the area's offsets are 0 and -1. A deleted
  // reference does not move.
  const std::string rgce =
      "4c ffff0f00 ffff  5a 0100 ffff0f00 ffff  2d 00000000 ffff0f00 0080 0080"
      "2a ffffffff 1880  42 04 0400";
  auto tokens = Decode(rgce, {}, FormulaSource::Shared).tokens;

  book.Get<IFormulas>().BindSharedFormula(tokens, {4, 2});
  EXPECT_EQ(TextOf(tokens), "SUM(B4,Jan!B4,$A5:$A4,#REF!)");

  ShiftReferences(tokens, -4, -2);
  EXPECT_EQ(Encode(tokens, XlsbFormulaKind::Shared), Formula(rgce));
}

TEST_F(FormulaRoundTrip, EveryFunctionAndCommandComesBackUnderItsNumber) {
  const auto check = [&](xlsb::BiffFunction function) {
    const auto fixed = GetFixedArgumentCount(function);
    Record rgce;
    for (int i = 0; i < fixed.value_or(1); ++i) rgce.Raw("1e 0100");
    if (fixed) {
      rgce.U8(0x41).U16(function.number);
    } else {
      rgce.U8(0x42).U8(1).U16(function.number | function.isCommand << 15);
    }
    const auto read = ToHex(rgce.body);
    const auto& tokens = Decode(read).tokens;

    const auto name = ToUtf8(GetFunctionName(function));
    EXPECT_TRUE(TextOf(tokens).starts_with(name + "(")) << name;
    EXPECT_EQ(Encode(tokens), Formula((IsVolatileFunction(function) ? "19010000" : "") + read))
        << name;
  };
  // IFERROR gains its jumps, as the test above shows.
  for (u16 number = 0; number < 485; ++number) {
    if (number != xlsb::kUserDefinedFunction.number && number != xlsb::kIfErrorFunction.number) {
      check({number, false});
    }
  }
  for (u16 number = 0; number < 496; ++number) check({number, true});
}

}  // namespace
}  // namespace test
