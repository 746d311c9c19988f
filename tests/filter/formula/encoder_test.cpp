// Tokens that only the host makes; those that a file yields are in round_trip_test.cpp.
#include <gtest/gtest.h>

#include "filter/formula/formula_text.h"
#include "sdk/results.h"
#include "tests/filter/formula/formula_rig.h"

namespace test {
namespace {

using xlsb::XlsbFormulaKind;

class FormulaEncoder : public testing::Test, protected FormulaRig {
 protected:
  Token Compile(WStrView text) { return xlsb::CompileFormulaText(book, text, 0).value(); }
};

const Token kOne = IntegerToken{1};

TEST_F(FormulaEncoder, WritesTheHostsOwnTokens) {
  // Writes no token of its own: A1 under it only changes from the reference class, 24, to the
  // value class, 44.
  const OperatorToken implied{.code = Operator::Single, .implied = true};
  // The cases share one encoder and depend on their order, since a name new to the book takes the
  // next number: Undefined gets 8, function 9999 gets 9 and RANDARRAY gets 10. The last two go out
  // as calls of function 255 with the name ahead of the arguments, so the count written is one
  // more than the token's.
  const std::pair<TokenVector, const char*> cases[] = {
      {{IntegerToken{65536}}, "1f 000000000000f040"},
      {{IntegerToken{-1}}, "1f 000000000000f0bf"},
      {{Compile(u"(A1,B1)")}, "29 0f00  24 00000000 00c0  24 00000000 01c0  10 15"},
      {{Compile(u"Rate")}, "23 02000000"},
      {{Compile(u"[0]!Rate")}, "39 0000 01000000"},
      {{Compile(u"Undefined")}, "23 08000000"},
      {{kOne, FunctionToken{FunctionId{9999}, 1}}, "23 09000000  1e0100  22 02 ff00"},
      {{FunctionToken{book.Get<IFormulas>().FindFunction(u"RANDARRAY")->id}},
       "19 01 0000  23 0a000000  22 01 ff00"},
      {{kOne, FunctionToken{FunctionId::Sum, 1}}, "1e0100  42 01 0400"},
      {{Compile(u"A1"), implied}, "44 00000000 00c0"},
      {{TableRefToken{7, TableRows::All, OperandClass::Array}, implied},
       "18 19 0100 0404 07000000 0000 0000"},
  };
  for (const auto& [tokens, rgce] : cases) EXPECT_EQ(Encode(tokens), Formula(rgce));
}

// One byte of id, two of length and 255 characters of two bytes each make 513; the other 45
// characters are dropped.
TEST_F(FormulaEncoder, CutsALongString) {
  const Token text = StringToken{WStr(300, u'x')};
  EXPECT_EQ(Encoder().Encode({&text, 1}, XlsbFormulaKind::Cell).rgce.Written().size(), 513);
}

TEST_F(FormulaEncoder, FailsRatherThanWriteAMalformedFormula) {
  // The first 1 is the condition of the IF and the second starts its branch. Each round adds four
  // bytes, 80000 in all, which no 16-bit jump can span.
  TokenVector longBranch{kOne, kOne};
  for (int i = 0; i < 20000; ++i) {
    longBranch.insert(longBranch.end(), {kOne, OperatorToken{Operator::Add}});
  }
  longBranch.push_back(FunctionToken{FunctionId::If, 2});

  const TokenVector cases[] = {
      {kOne, kOne},
      {kOne, OperatorToken{Operator::Add}},
      {FunctionToken{FunctionId::Choose, 0}},
      {kOne, FunctionToken{book.Get<IFormulas>().FindFunction(u"ROUND")->id, 1}},
      {MatrixToken{.columns = 2, .elements = {1.0}}},
      {NameToken{.index = 1, .book = 1}},
      longBranch,
  };
  for (const auto& tokens : cases) {
    EXPECT_EQ(ResultOf([&] { Encode(tokens); }), kFormulaNotSaved) << &tokens - cases;
  }
  // A failed formula must leave nothing behind in the encoder that would spoil the next one.
  EXPECT_EQ(Encode({&kOne, 1}), Formula("1e0100"));
}

TEST_F(FormulaEncoder, WritesTheSpecialFormulas) {
  auto& encoder = Encoder();
  EXPECT_EQ(HexOf(encoder.EncodePtgExp({10, 3})), Formula("01 0a000000", "03000000"));

  // Sheets 0 to 1, then row 1 and column 2, both counted from 0; rows take two bytes here, not
  // four.
  EXPECT_EQ(HexOf(encoder.EncodeExternNameFormula(Compile(u"'Jan:Feb 2'!$C$2"))),
            Formula("3a 0000 0100 0100 0200"));
  EXPECT_EQ(HexOf(encoder.EncodeExternNameFormula(Compile(u"Jan!$A$1:$B$5"))),
            Formula("3b 0000 0000 0000 0400 0000 0100"));
  // A number is no reference, so the error #REF!, code 17 in hex, is written instead.
  EXPECT_EQ(HexOf(encoder.EncodeExternNameFormula(kOne)), Formula("1c 17"));

  const auto link = [&](WStrView item) {
    return HexOf(encoder.EncodeOleLinkFormula(u"Word.Document.8", u"C:\\a.doc", item, true));
  };
  EXPECT_EQ(link(u"Mark"), Formula("39 0600 01000000"));
  EXPECT_EQ(link(u""), Formula("39 0600 02000000"));
  // The leading mark is dropped, so this finds the entry made for Mark above instead of adding
  // one.
  EXPECT_EQ(link(u"!Mark"), Formula("39 0600 01000000"));
}

}  // namespace
}  // namespace test
