/*
 * Parses formula texts of a single operand and prints them again, which shows both what the parser
 * accepts and how the printer spells it. The fixture sets up a book with awkward sheet names, two
 * defined names and an external book that goes by a number. Tokens can be kept across a change of
 * that numbering, which one test relies on.
 */
#include <gtest/gtest.h>

#include "host/workbook/book.h"
#include "platform/text.h"
#include "sdk/external_books.h"
#include "sdk/formulas.h"
#include "sdk/names.h"

namespace test {
namespace {

class FormulaText : public testing::Test {
 protected:
  FormulaText() {
    // The names contain an apostrophe, look like a cell in one of two notations or are all digits,
    // so each but the first needs quotes in a reference.
    for (const auto* name : {u"Jan", u"Bob's", u"A1", u"R2C", u"2020"}) book_.AddSheet(name, 0);
    book_.Get<INames>().Add({u"Total"});
    // This name belongs to the sheet with index 1, Bob's, and is therefore printed with that sheet
    // in front.
    book_.Get<INames>().Add({u"Local", 1});
    book_.Get<IExternalBooks>().Add({.path = u"Prices.xlsb", .sheets = {{u"List"}, {u"Old list"}}});
    // In a text, [3] now means Prices.xlsb, while [2] means nothing and is refused.
    formulas_.SetBookNumbers({{3, 1}});
  }

  std::string Print(const std::optional<Token>& token) {
    return token ? ToUtf8(formulas_.ToText({&*token, 1}, BookNotation::Number)) : "refused";
  }

  std::string Reprint(std::string_view text) { return Print(formulas_.Parse(FromUtf8(text), 0)); }

  host::Book book_;
  IFormulas& formulas_ = book_.Get<IFormulas>();
};

TEST_F(FormulaText, PrintsWhatItParsed) {
  // XFD is the last column, so XFE1 is no cell and is read as a name. Tax is not among the names
  // set up here, but is accepted behind the external book.
  for (const auto* text : {"A1",
                           "$XFD$1048576",
                           "Jan!A$1:$B2",
                           "Jan!$C:$D",
                           "3:4",
                           "'Bob''s'!A1",
                           "'A1'!A1",
                           "'R2C'!A1",
                           "'2020'!A1",
                           "'Jan:Bob''s'!A1",
                           "(Jan!$A$1,Jan!$C$1:$C$2,[0]!Total)",
                           "[3]List!A1",
                           "'[3]Old list'!A1",
                           "[3]!Tax",
                           "[3]List!Tax",
                           "Total",
                           "'Bob''s'!Local",
                           "XFE1",
                           "!Total",
                           "#REF!",
                           "Jan!#REF!",
                           "#REF!$A$1",
                           "#N/A",
                           "TRUE",
                           "-1.5",
                           "1E+100",
                           R"("say ""no""")",
                           R"({1,"a";FALSE,#REF!})"}) {
    EXPECT_EQ(Reprint(text), text);
  }
}

TEST_F(FormulaText, NormalisesSpelling) {
  // The equals sign and needless quotes go, and the sheet gets the case it has in the book.
  EXPECT_EQ(Reprint("='jan'!a1"), "Jan!A1");
  EXPECT_EQ(Reprint("(A1)"), "A1");
  // A list of references is printed in parentheses, while those around a single reference are
  // dropped.
  EXPECT_EQ(Reprint("A1,B2"), "(A1,B2)");
  // Total belongs to the book and not to Jan, so the sheet gives way to [0], the book itself.
  EXPECT_EQ(Reprint("Jan!total"), "[0]!Total");
}

TEST_F(FormulaText, RefusesAllElse) {
  // Operators and function calls are refused along with unknown sheets and books, the row 0,
  // unclosed quotes and an array whose rows differ in length.
  for (const auto* text :
       {"", "=", "A1+1", "SUM(A1)", "Gone!A1", "[2]List!A1", "[3]Gone!A1", "[0]!A1", "A1:B", "$A$0",
        "'Jan!A1", "(A1", "\"open", "{1,2;3}", "Jan!"}) {
    EXPECT_EQ(Reprint(text), "refused") << text;
  }
}

TEST_F(FormulaText, FollowsTheNumberingOfTheFile) {
  const auto cell = formulas_.Parse(u"[3]List!A1", 0);
  const auto macro = formulas_.ParseMacroName(u"[3]!Run1");
  // Both tokens were parsed under the number 3. They refer to the book and not to its number, so
  // they print with 2 from here on.
  formulas_.SetBookNumbers({{2, 1}});

  EXPECT_EQ(Print(cell), "[2]List!A1");
  EXPECT_EQ(Print(macro), "[2]!Run1");
  EXPECT_EQ(formulas_.ToText({&*cell, 1}, BookNotation::Path), u"[Prices.xlsb]List!A1");
}

TEST_F(FormulaText, NamesAnItemOfAnotherApplicationAfterItsTopic) {
  const auto link = book_.Get<IExternalBooks>().Add({.kind = ExternalBookKind::DdeLink,
                                                     .path = u"My Data",
                                                     .className = u"MTX",
                                                     .names = {{u"ADBGR.SON"}}});
  // The token holds the position of the item in the link's names, and the text is looked up when
  // it is printed.
  const Token item = NameToken{.index = 0, .book = link};
  // The topic contains a space and so needs quotes, which the application in front of the bar does
  // not.
  EXPECT_EQ(formulas_.ToText({&item, 1}, BookNotation::Path), u"MTX|'My Data'!ADBGR.SON");
}

}  // namespace
}  // namespace test
