// Names and supporting links, through the exports.
#include "sdk/names.h"

#include <gmock/gmock.h>

#include "filter/formula/name_rules.h"
#include "sdk/external_books.h"
#include "sdk/formulas.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;

// Stops after the formula: the strings that end the record are left to the caller, who adds Text
// for one that is there, even if empty, and NoText for one that is absent. A sheet of -1 scopes
// the name to the book; 0 and up is a sheet's index.
Record Name(u32 flags, i32 sheet, WStrView text, std::string_view rgce) {
  return Record{BrtName}.U32(flags).U8(0).I32(sheet).Text(text).Formula(rgce);
}

// The single NoText is the comment, absent here.
Record PlainName(WStrView text, std::string_view rgce) { return Name(0, -1, text, rgce).NoText(); }

// The record that declares a prefixed function. Its formula is a lone error token, since the name
// has no value of its own, and five absent strings follow where a plain name has one.
Record FunctionName(WStrView text) {
  return Name(0x2000B, -1, text, "1c 1d").NoText().NoText().NoText().NoText().NoText();
}

// Each triple is a link's index, then the first and last sheet: -2, -2 stands for the book as a
// whole and -1, -1 for a deleted sheet. The count is taken from the list, so {{0, 1, 1}} is
// written as 1, 0, 1, 1.
Record Xtis(std::initializer_list<std::array<i32, 3>> xtis) {
  auto record = Record{BrtExternSheet}.U32(xtis.size());
  for (const auto& xti : xtis) record.I32(xti[0]).I32(xti[1]).I32(xti[2]);
  return record;
}

// The position of a link among the links is the number that the triples of Xtis use, so reordering
// them changes what the formulas mean. Placeholder names follow the link they belong to and take
// no number.
Records Externals(const Records& links) {
  return Records{{BrtBeginExternals}} + links + Records{{BrtEndExternals}};
}

// Puts the records behind the sheets of a package, reads that and saves it again. The whole
// workbook part comes back, so callers pick out the records they compare.
Records Resaved(const Records& records) {
  return Resave(MakePackage({.afterSheets = records})).RecordsOf(kWorkbookPart);
}

// Formulas refer to names by their position in this list, counted from 1: in Both, 3 is the book's
// Rate and 5 the sheet's, and Later calls Both as 6. A name put in between shifts these numbers.
// In Print_Titles the length 1f is 31 bytes: two areas of 15 and the union token.
TEST(Names, ComeBackWithTheirFlagsFormulasAndComments) {
  const Records names = {
      Name(0x20, 0, u"Print_Area", "3b 0000 00000000 04000000 0000 0100").NoText(),
      // Column A and row 1, united behind the token that says so.
      Name(0x20, 0, u"Print_Titles",
           "29 1f00  3b 0000 00000000 ffff0f00 0000 0000  3b 0000 00000000 00000000 0000 ff3f  10")
          .NoText(),
      Name(0x01, -1, u"Rate", "1e 0100").Text(u"per cent"),
      // An empty comment is not the same bytes as none.
      Name(0x00, -1, u"Quiet", "1e 0300").Text(u""),
      Name(0x00, 0, u"Rate", "1e 0200").NoText(),
      // Of the two names Rate each stays the one it was, and a later name is found too.
      Name(0x00, 0, u"Both", "43 02000000  43 03000000  03  43 05000000  03").NoText(),
      PlainName(u"Later", "23 06000000  1e 0100  42 02 ff00"),
      FunctionName(u"_xlfn.CONCAT"),
      Name(0x20019, -1, u"_xlpm.x", "1c 1d").NoText().NoText().NoText().NoText().NoText(),
      Name(0x0E, -1, u"MyFunction", "").NoText(),
      Name(0x14A, -1, u"Lookup", "1c 17").NoText().NoText().NoText().NoText().NoText(),
      PlainName(u"Spaced", "19 40 0601  1e 0100  19 40 0101  1e 0200  03"),
      // Published, and a parameter of the book: bits that no member stands for; then bits of a
      // function and its group, which mean nothing for a name that is no macro.
      Name(0x18000, -1, u"Shown", "1e 0100").NoText(),
      Name(0x1C6, -1, u"NoMacro", "1e 0100").NoText(),
      // Marked volatile, with what the mark's data word held.
      PlainName(u"Marked", "19 01 0500  1e 0100"),
  };
  // Index 0 in the area tokens of the print names is the one entry given here, sheet 0 of this
  // book; without it they would refer to nothing.
  const auto saved = Resaved(Externals({{BrtSupSelf}, Xtis({{0, 0, 0}})}) + names);
  EXPECT_EQ(AllOf(saved, BrtName), names);
}

// As in a real file: the macro runs with Ctrl+A, and the wizard shows a text and a help topic.
// The strings around those mean nothing, yet a file may hold one, or an empty one.
TEST(Names, AMacroKeepsItsShortcutKeyDescriptionHelpTopicAndUnusedStrings) {
  // Built by hand because Name always writes 0 for the shortcut key. The five strings run:
  // comment, an unused one, description, help topic, another unused one.
  const auto macro = Record{BrtName}
                         .U32(0x2000B)
                         .U8(0x41)
                         .I32(-1)
                         .Text(u"_xlfn.CONCAT")
                         .Formula("1c 1d")
                         .NoText()
                         .Text(u"spare")
                         .Text(u"Joins texts")
                         .Text(u"help.chm!12")
                         .Text(u"");
  // Opened and saved in two steps, unlike Resaved, so that the name can be looked at in between.
  const auto book = Open(MakePackage({.afterSheets = {macro}}));
  const auto& names = book->Get<INames>();
  const auto& name = names.At(*names.Find(kBookScope, u"_xlfn.CONCAT"));
  EXPECT_EQ(std::tuple(name.shortcutKey, name.description, name.helpTopic),
            std::tuple(u8{0x41}, std::optional<WStr>(u"Joins texts"),
                       std::optional<WStr>(u"help.chm!12")));
  // Comparing the bytes also covers the two unused strings, and that an absent string and an empty
  // one stay different.
  EXPECT_EQ(AllOf(Save(*book).RecordsOf(kWorkbookPart), BrtName), Records{macro});
}

// A bad name must not cost the file its other names. A formula that cannot be read, such as an
// addition with one operand, is emptied while its name stays.
TEST(Names, SurviveTheirFaults) {
  const auto saved =
      Resaved({Name(0, 5, u"PastTheSheets", "1e 0100").NoText(), PlainName(u"Broken", "1e 0100 03"),
               PlainName(u"", "1e 0100"), PlainName(u"UsesNameless", "43 03000000"),
               PlainName(u"_XLPM.x", ""), PlainName(u"NoSheet", "24 00000000 0000  1e0100 03")});
  // Six names go in and five come out: the one without text is dropped, and UsesNameless, which
  // pointed at it as number 3, loses its formula. Scope 5 becomes 0, the prefix is put in lower
  // case, and a reference without a sheet turns the whole formula into #N/A.
  EXPECT_THAT(AllOf(saved, BrtName),
              ElementsAre(Name(0, 0, u"PastTheSheets", "1e 0100").NoText(),
                          PlainName(u"Broken", ""), PlainName(u"UsesNameless", ""),
                          PlainName(u"_xlpm.x", ""), PlainName(u"NoSheet", "1c 2a")));
}

TEST(Names, OnlyThoseThatAFormulaNeedsAreAdded) {
  const auto book = Open(MakePackage());
  auto& formulas = book->Get<IFormulas>();
  // The macro's name is accepted by the host, yet no record for OnClick may show up among the
  // saved names below.
  ASSERT_TRUE(formulas.ParseMacroName(u"[0]!OnClick"));
  const FunctionToken sort{formulas.FindFunction(u"SORT")->id, 1};
  // Tokens stand in postfix order, so this is SORT(SORT(1)).
  book->Get<INames>().Add({.text = u"Sorted", .formula = {IntegerToken{1}, sort, sort}});

  // Two calls share one added name, which comes first and so is number 1. It is pushed ahead of
  // the arguments and counted with them, hence 2 in both calls.
  EXPECT_THAT(
      AllOf(Save(*book).RecordsOf(kWorkbookPart), BrtName),
      ElementsAre(FunctionName(u"_xlfn._xlws.SORT"),
                  PlainName(u"Sorted", "23 01000000 23 01000000 1e0100 2202ff00 2202ff00")));
}

// The first link names a relationship that the package lacks, so it is lost, and with it entry 0.
// The remaining links and entries each move down by one, and the formulas have to follow: Own goes
// from entry 3 to entry 2.
TEST(SupportingLinks, KeepWhatFormulasMeanWhenTheyAreRenumbered) {
  // Total belongs to the link of the calling sheet's names, the other three to the add-in, where
  // they are counted from 1: EDATE, Vendor.Price, EFFECT.
  const Record total = Record{BrtPlaceholderName}.Text(u"Total");
  const Record vendor = Record{BrtPlaceholderName}.Text(u"Vendor.Price");
  const Record edate = Record{BrtPlaceholderName}.Text(u"EDATE");
  const Record effect = Record{BrtPlaceholderName}.Text(u"EFFECT");
  const auto saved =
      Resaved(Externals({Record{BrtSupBookSrc}.Text(u"rId99"),
                         {BrtSupSame},
                         total,
                         {BrtSupAddin},
                         edate,
                         vendor,
                         effect,
                         {BrtSupSelf},
                         Xtis({{0, 0, 0}, {1, -2, -2}, {2, -2, -2}, {3, 0, 0}})}) +
              Records{PlainName(u"Lost", "3a 0000 00000000 0000"),
                      PlainName(u"Own", "3a 0300 00000000 0000"),
                      PlainName(u"Here", "5a 0100 00000000 0000  59 0100 01000000  03"),
                      PlainName(u"AddIn", "39 0200 02000000  42 01 ff00"),
                      PlainName(u"BuiltIn", "39 0200 01000000  1e0100 1e0200  42 03 ff00"),
                      PlainName(u"Lacking", "39 0200 03000000  1e0100 1e0200  42 03 ff00"),
                      PlainName(u"United",
                                "29 1f00  3b 0300 00000000 05000000 0000 0000"
                                "3b 0300 00000000 05000000 0100 0100  10 15"),
                      PlainName(u"Valued",
                                "49 1600  3b 0300 00000000 05000000 0000 0100"
                                "1e 0100  42 02 1d00")});

  // EDATE and EFFECT stay listed although their calls become built-in functions below; AddIn still
  // finds Vendor.Price as number 2 because of that.
  EXPECT_EQ(Block(saved, BrtBeginExternals, BrtEndExternals),
            Externals({{BrtSupSame},
                       total,
                       {BrtSupAddin},
                       edate,
                       vendor,
                       effect,
                       {BrtSupSelf},
                       Xtis({{0, -2, -2}, {1, -2, -2}, {2, 0, 0}})}));
  // The entries keep the file's order, but for that of the link that is lost.
  EXPECT_THAT(AllOf(saved, BrtName),
              ElementsAre(PlainName(u"Lost", ""), PlainName(u"Own", "3a 0200 00000000 0000"),
                          PlainName(u"Here", "5a 0000 00000000 0000  59 0000 01000000  03"),
                          PlainName(u"AddIn", "39 0100 02000000  42 01 ff00"),
                          PlainName(u"BuiltIn", "1e0100 1e0200  41 c101"),
                          PlainName(u"Lacking", "1e0100 1e0200  41 be01"),
                          // Their marks of references to work out, around what they cover.
                          PlainName(u"United",
                                    "29 1f00  3b 0200 00000000 05000000 0000 0000"
                                    "3b 0200 00000000 05000000 0100 0100  10 15"),
                          PlainName(u"Valued",
                                    "49 1600  3b 0200 00000000 05000000 0000 0100"
                                    "1e 0100  42 02 1d00")));
}

// The indexes in the formulas are compared as well as the block, so a link or entry that moved
// would show up even if nothing were lost.
TEST(SupportingLinks, ComeBackAsTheFileListedThem) {
  const Record vendor = Record{BrtPlaceholderName}.Text(u"Vendor.Price");
  const Record total = Record{BrtPlaceholderName}.Text(u"Total");
  const struct {
    Records externals;
    std::string_view rgce;
    /// When it is not the file's block.
    Records saved{};
  } files[] = {
      // The link of the calling sheet's names keeps its place: first, or between the book's own
      // link and another book.
      {Externals({{BrtSupSame}, total, {BrtSupSelf}, Xtis({{0, -2, -2}})}), "39 0000 01000000"},
      {Externals({{BrtSupSelf}, {BrtSupSame}, total, {BrtSupAddin}, vendor, Xtis({{1, -2, -2}})}),
       "39 0000 01000000"},
      // The book's own link alone, which no formula uses; a missing table comes back empty.
      {Externals({{BrtSupSelf}, Xtis({})}), "1e0100"},
      {Externals({{BrtSupSelf}}), "1e0100", Externals({{BrtSupSelf}, Xtis({})})},
      // Formulas that use only another book need no link of the book itself.
      {Externals({{BrtSupAddin}, vendor, Xtis({{0, -2, -2}})}), "39 0000 01000000  42 01 ff00"},
      // An entry listed twice stays, so that the one after it keeps its index.
      {Externals({{BrtSupSelf}, Xtis({{0, 1, 1}, {0, 1, 1}, {0, 0, 0}})}), "3a 0200 00000000 0000"},
  };
  for (const auto& [externals, rgce, expected] : files) {
    const Records names{PlainName(u"Used", rgce)};
    // Two sheets, because the last case has entries for sheet 1. There the formula uses entry 2;
    // merging the two equal entries before it would make that 1.
    const auto saved = Resave(MakePackage({.sheets = std::vector<SheetFixture>(2),
                                           .afterSheets = externals + names}))
                           .RecordsOf(kWorkbookPart);
    // A case that leaves its third member empty expects the block it put in.
    EXPECT_EQ(Block(saved, BrtBeginExternals, BrtEndExternals),
              expected.empty() ? externals : expected);
    EXPECT_EQ(AllOf(saved, BrtName), names);
  }
}

// The new link goes behind the add-in as link 1, and its entry behind the existing one as entry 1,
// so Price can keep its index 0.
TEST(SupportingLinks, GainTheBookItselfAfterTheOthersWhenAFormulaNeedsIt) {
  const Record vendor = Record{BrtPlaceholderName}.Text(u"Vendor.Price");
  const auto book = Open(
      MakePackage({.afterSheets = Externals({{BrtSupAddin}, vendor, Xtis({{0, -2, -2}})}) +
                                  Records{PlainName(u"Price", "39 0000 01000000  42 01 ff00")}}));
  book->Get<INames>().Add({.text = u"Here", .formula = {RefToken{.sheets = SheetSpan{0, 0}}}});

  const auto saved = Save(*book).RecordsOf(kWorkbookPart);
  EXPECT_EQ(Block(saved, BrtBeginExternals, BrtEndExternals),
            Externals({{BrtSupAddin}, vendor, {BrtSupSelf}, Xtis({{0, -2, -2}, {1, 0, 0}})}));
  // The name added after reading is saved last. Its reference uses the new entry, and c0 marks
  // both row and column as relative.
  EXPECT_EQ(AllOf(saved, BrtName).back(), PlainName(u"Here", "3a 0100 00000000 00c0"));
}

// With no order to keep from a file, the book itself takes link 0 and entry 0, though the only
// formula here uses the add-in at 1.
TEST(SupportingLinks, OfABookWithoutAFileListTheBookItselfFirst) {
  host::Book book;
  book.AddSheet(u"Sheet1", 0);
  // The index that Add returns is what ties the name token below to this add-in.
  const i32 addIn = book.Get<IExternalBooks>().Add(
      {.kind = ExternalBookKind::AddIn, .path = WStr(xlsb::kAddInBookPath), .names = {{u"Rate"}}});
  book.Get<INames>().Add(
      {.text = u"Used", .formula = {NameToken{.book = addIn, .qualified = true}}});

  EXPECT_EQ(Block(Save(book).RecordsOf(kWorkbookPart), BrtBeginExternals, BrtEndExternals),
            Externals({{BrtSupSelf},
                       {BrtSupAddin},
                       Record{BrtPlaceholderName}.Text(u"Rate"),
                       Xtis({{0, -2, -2}, {1, -2, -2}})}));
}

// Two ways to need none: a new book without formulas, and a file whose only name holds a constant.
// A file that already lists its own link keeps it even when unused, as an earlier test shows.
TEST(SupportingLinks, AreNotMadeForABookThatNeedsNone) {
  host::Book book;
  book.AddSheet(u"Sheet1", 0);
  EXPECT_THAT(AllOf(Save(book).RecordsOf(kWorkbookPart), BrtBeginExternals), testing::IsEmpty());
  EXPECT_THAT(AllOf(Resaved({PlainName(u"Used", "1e0100")}), BrtBeginExternals),
              testing::IsEmpty());
}

// A formula token has two bytes for the entry's index, so 65,535 is the highest it can reach. Of
// 70,000 entries the last 4,464 go, which leaves 4 + 65,536 * 12 = 786,436 bytes.
TEST(SupportingLinks, KeepNoEntryThatNoFormulaCanReach) {
  constexpr u32 kEntries = 70'000;
  auto xtis = Record{BrtExternSheet}.U32(kEntries);
  // Every entry has a sheet of its own, so the count cannot shrink by merging equal ones.
  for (u32 sheet = 0; sheet < kEntries; ++sheet) xtis.U32(0).U32(sheet).U32(sheet);
  const auto saved = FirstOf(Resaved(Externals({{BrtSupSelf}, xtis})), BrtExternSheet);
  ASSERT_GE(saved.body.size(), sizeof(u32));
  EXPECT_EQ(saved.body.size(), sizeof(u32) + 65'536 * 3 * sizeof(u32));
}

TEST(NameRules, TellWhatANameOrPathStandsFor) {
  const host::Book book;
  const auto resolves = [&](WStrView name) {
    return xlsb::ResolvePrefixedFunctionName(book.Get<IFormulas>(), name).has_value();
  };
  EXPECT_TRUE(resolves(u"_xlfn._XLWS.SORT"));
  // In turn: no prefix, the function in lower case, a function that is written without a prefix,
  // and a prefix that is not the known one.
  for (const auto* name : {u"CONCAT", u"_xlfn.concat", u"_xlfn.SUM", u"_vyxfn.CONCAT"}) {
    EXPECT_FALSE(resolves(name));
  }

  // Lower case and a language suffix are accepted, while the extension XLAM is not, even in the
  // same folder.
  EXPECT_TRUE(xlsb::IsAnalysisToolPakPath(u"C:\\Library\\Analysis\\atpvbaDE.xla"));
  EXPECT_FALSE(xlsb::IsAnalysisToolPakPath(u"C:\\Library\\Analysis\\ATPVBAEN.XLAM"));
  EXPECT_FALSE(xlsb::IsAnalysisToolPakPath(u"ANALYSIS\\ATPVBA.XLA"));
}

}  // namespace
}  // namespace test
