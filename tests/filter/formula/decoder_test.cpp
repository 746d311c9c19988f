#include <gmock/gmock.h>

#include "tests/filter/formula/formula_rig.h"

namespace test {
namespace {

using testing::ElementsAre;
using xlsb::FormulaSource;
using enum xlsb::DecodeFailure;

class Decoder : public testing::Test, protected FormulaRig {};

TEST_F(Decoder, RefusesABadFormulaWhole) {
  const std::string array = "60 0000000000000000000000000000";
  const struct {
    const char* fault;
    xlsb::DecodeFailure failure;
    std::string rgce;
    std::string rgcb{};
  } cases[] = {
      {"unknown token", Malformed, "1e0100 1a"},
      {"id with the high bit", Malformed, "a4 00000000 0000"},
      {"data table", Malformed, "02 00000000"},
      {"cut token", Malformed, "1f 0000"},
      {"cut string", Malformed, "17 0500 6100"},
      {"missing operand", Malformed, "1e0100 03"},
      {"missing argument", Malformed, "1e0100 41 1b00"},
      {"operand left over", Malformed, "1e0100 1e0100"},
      {"anchor off the grid", Malformed, "01 00001000", "00000000"},
      {"array of the reference class", Malformed, "20 0000000000000000000000000000",
       "01000000 01000000 00 000000000000f03f"},
      {"extra data left over", Malformed, "1e0100", "00"},
      {"pivot field", LookupFailed, "18 1d 00000000"},
      {"XTI past the table", LookupFailed, "5a 0800 00000000 0000"},
      {"link without a book", LookupFailed, "5a 0600 00000000 0000"},
      {"name 0", NameNotFound, "43 00000000"},
      {"name whose low word is valid", NameNotFound, "43 01000100"},
      {"external name past the list", NameNotFound, "39 0400 02000000"},
      {"SUM without a count", WrongArgumentCount, "1e0100 41 0400"},
      {"IF()", WrongArgumentCount, "42 00 0100"},
      {"call without a name", WrongArgumentCount, "42 00 ff00"},
      {"ROUND(1)", WrongArgumentCount, "1e0100 42 01 1b00"},
      {"IF(,,,)", WrongArgumentCount, "16 16 16 16 42 04 0100"},
      {"function past the catalogue", UnknownFunction, "41 e501"},
  };
  for (const auto& [fault, failure, rgce, rgcb] : cases) {
    const auto& formula = Decode(rgce, rgcb);
    EXPECT_EQ(formula.failure, failure) << fault;
    EXPECT_TRUE(formula.tokens.empty() && !formula.anchor) << fault;
  }
  EXPECT_THAT(context.References().UnknownFunctions(), ElementsAre(xlsb::BiffFunction{485}));
}

TEST_F(Decoder, ReadsBothLayoutsAndStopsBehindEachFormula) {
  const auto bytes =
      Hex("01000000 1a 00000000"                    // fails
          "05000000 04000000 01 05000000 02000000"  // a member, in a future record
          "06000000 1e0100");                       // cut between two tokens
  xlsb::FieldCursor fields(bytes);

  EXPECT_FALSE(decoder.DecodeParsedFormula(fields, 0, FormulaSource::Cell));
  EXPECT_EQ(decoder.DecodeFrtParsedFormula(fields, 0, FormulaSource::Cell).anchor,
            (CellAddress{5, 2}));
  EXPECT_FALSE(decoder.DecodeParsedFormula(fields, 0, FormulaSource::Cell));
}

TEST_F(Decoder, JumpsCountTheTokensUpToTheNextOfTheSameCall) {
  // IF(1,CONCAT(IF(2)),3), where the name of CONCAT is no token; then a jump without a call.
  const auto& formula = Decode(
      "1e0100 19020000  23 03000000 1e0200 42010100 4202ff00  19080000 1e0300 19080000 42030100"
      "19080000");
  std::vector<int> lengths;
  for (const auto& token : formula.tokens) {
    if (const auto* jump = std::get_if<JumpToken>(&token)) lengths.push_back(jump->length);
  }
  EXPECT_THAT(lengths, ElementsAre(3, 1, 0));
}

TEST_F(Decoder, HeedsWhereAFormulaComesFrom) {
  EXPECT_THAT(Decode("17 0300 6100 0000 6200", {}, FormulaSource::Validation).tokens,
              ElementsAre(StringToken{u"a,b", WStr(u"a\0b", 3)}));
  // A name's reference without a sheet refers to no cell.
  EXPECT_THAT(Decode("24 00000000 0000  1e0100 03", {}, FormulaSource::Name).tokens,
              ElementsAre(ErrorToken{ErrorCode::NotAvailable}));
}

TEST_F(Decoder, KeepsWhatItCanOfAnOddFormula) {
  const auto& half =
      Decode("60 0000000000000000000000000000", "01000000 02000000 00 000000000000f03f");
  ASSERT_TRUE(half);
  EXPECT_EQ(std::get<MatrixToken>(half.tokens.at(0)).elements,
            (std::vector<Scalar>{1.0, std::monostate()}));

  // An array constant that cannot be read refers to nothing.
  const std::string array = "60 0000000000000000000000000000  1e0100 03";
  for (const auto* data : {"", "ffffffff ffffffff 0201", "01000000 01000000 1001"}) {
    EXPECT_THAT(Decode(array, data).tokens, ElementsAre(ErrorToken{ErrorCode::Ref}, IntegerToken{1},
                                                        OperatorToken{Operator::Add}))
        << data;
  }

  // Rows of kind 0x03 are no kind of rows that a table has.
  EXPECT_THAT(
      Decode("18 19 0100 0c00 07000000 0000 0000  1e0100 03").tokens,
      ElementsAre(ErrorToken{ErrorCode::Ref}, IntegerToken{1}, OperatorToken{Operator::Add}));

  // Row 0x100005 is past the last row, not row 5; an offset wraps.
  const auto& far = Decode("24 05001000 0000  4c 05001000 00c0 03");
  ASSERT_TRUE(far);
  EXPECT_EQ(std::get<RefToken>(far.tokens.at(0)).range.firstRow, 0x100005);
  EXPECT_EQ(std::get<RefToken>(far.tokens.at(1)).range.firstRow, 5);
}

TEST_F(Decoder, NotesAReferenceToAnotherBook) {
  Decode("5a 0100 00000000 0000");
  EXPECT_FALSE(context.References().HasExternalReferences());
  Decode("5a 0500 00000000 0000");
  EXPECT_TRUE(context.References().HasExternalReferences());
}

// The cells of a sheet take the tokens of a formula of the same shape that came before, with their
// own references; anything else that differs makes a shape of its own.
TEST_F(Decoder, ReadsEachCellFormulaAsAPassOfItsOwnWould) {
  const char* const formulas[] = {
      "44 00000000 00c0  44 00000000 05c0  05",      // A1*F1
      "44 01000000 00c0  44 01000000 05c0  05",      // A2*F2
      "44 01000000 0000  44 07000000 0540  05",      // $A$2*F$8
      "44 02000000 00c0  44 02000000 05c0  03",      // A3+F3
      "24 02000000 00c0  44 02000000 05c0  03",      // of the reference class
      "44 02000000 00c0  44 02000000 05c0  05",      // A3*F3 after A3+F3
      "25 00000000 00000000 05c0 09c0  42 01 0500",  // AVERAGE(F1:J1)
      "25 04000000 01000000 09c0 05c0  42 01 0500",  // corners out of order
      "25 00000000 ffff0f00 00c0 01c0  42 01 0500",  // whole columns
      "25 00000000 00000000 05c0 09c0  42 01 0400",  // SUM
      "1e0500  44 03000000 00c0  03",                // 5+A4
      "1e0600  44 03000000 00c0  03",                // another number
      "44 03000000 00c0  03",                        // an operand short
      "44 04000000 00c0  03",
      "44 04000000 00c0  44 04000000 05c0  05 15",  // with parentheses
  };
  for (const auto* rgce : formulas) {
    const auto record = Record().Formula(rgce);
    xlsb::FieldCursor fields(record.body);
    const auto& formula = decoder.DecodeCellFormula(fields, 0);
    xlsb::KXlsbFormulaDecoder alone{context};
    xlsb::FieldCursor again(record.body);
    const auto& expected = alone.DecodeParsedFormula(again, 0, FormulaSource::Cell);
    EXPECT_EQ(formula.failure, expected.failure) << rgce;
    EXPECT_EQ(formula.tokens, expected.tokens) << rgce;
    EXPECT_TRUE(fields.AtEnd()) << rgce;
  }
}

}  // namespace
}  // namespace test
