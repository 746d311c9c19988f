// Formulas in each kind of record that holds one, through the exports.
#include <gmock/gmock.h>

#include "platform/text.h"
#include "sdk/cells.h"
#include "sdk/formulas.h"
#include "tests/support/cell_fixture.h"
#include "tests/support/round_trip.h"

namespace test {
namespace {

// The tokens are kept as hex text, so that each host can wrap the same formula in a record of its
// own; the label tells the cases apart when a check fails.
struct Case {
  std::string_view what;
  std::string_view rgce;
};

// Each means the same in a formula that holds offsets as in one that holds places.
const Case kEveryHost[] = {
    {"a union in parentheses, marked as a reference to work out",
     "29 1c00  25 01000000 05000000 0000 0000  25 01000000 05000000 0100 0100  10 15  42 01 0400"},
    {"a space ahead of such a mark",
     "1e 0100  19 40 0001  29 1c00  25 01000000 05000000 0000 0000"
     "25 01000000 05000000 0100 0100  10 15  42 02 0400"},
    {"a value marked the same, ahead of the rest of the formula",
     "49 1400  25 00000000 05000000 0000 0000  1e 0200  42 02 1d00  1e 0100  03"},
    {"a relative reference to a place rather than an offset", "24 03000000 02c0  1e 0100  03"},
    {"the volatile mark, with what its data word held", "19 01 0500  41 3f00"},
    {"the volatile mark of a formula without a volatile function", "19 01 0000  1e 0100"},
    {"a space that carries the volatile mark", "19 41 0001  41 3f00"},
};

// In a column word, 0x4000 marks a relative column and 0x8000 a relative row. So ff7f is relative
// column 16383, the last one, and rows 0 to ffff0f, which is 1048575, make a whole column. Where a
// formula holds offsets, such relative parts would count from the cell that uses it and mean other
// places, which keeps these cases out of the list above.
const Case kCellsOnly[] = {
    // As real files have them.
    {"SUM((A2:A6,B2:B6))",
     "29 1c00  25 01000000 05000000 00c0 00c0  25 01000000 05000000 01c0 01c0  10 15  42 01 0400"},
    {"a whole column with relative rows", "25 00000000 ffff0f00 00c0 00c0  42 01 0400"},
    {"a whole row with relative columns", "25 04000000 04000000 0040 ff7f  42 01 0400"},
};

// Serves as input and as expected output alike, so a field may only hold a value that the export
// writes back unchanged. The same goes for the two builders below.
Records Rule(std::string_view rgce) {
  const auto formula = Hex(rgce);
  // An expression, its priority 1 and no format.
  auto rule = Record{BrtBeginCFRule}.U32(2).U32(1).U32(kNone).U32(1).U32(0).Zeros(8).U16(0);
  // The size of the tokens in bytes also stands near the front of the record, apart from the
  // length that goes with the formula itself, and the two have to agree.
  rule.U32(formula.size()).U32(0).U32(0).NoText().Formula(rgce);
  return {Record{BrtBeginConditionalFormatting}.U32(1).U32(0).U32(1).Rfx(1, 9, 2, 2),
          rule,
          {BrtEndCFRule},
          {BrtEndConditionalFormatting}};
}

// The formula under test comes first and the constant 9 second, so misjudging the length of the
// first would upset the second too.
Record Validation(std::string_view rgce) {
  return Record{BrtDVal}
      .U32(0x00140B11)
      .U32(1)
      .Rfx(0, 9, 1, 1)
      .NoText()
      .NoText()
      .NoText()
      .NoText()
      .Formula(rgce)
      .Formula("1e 0900");
}

// The range is one column wide, rows 1 to 5 of column 2, to match the single column listed. The
// formula has a record of its own, which has to stand between the start and the end of that
// column.
Records TableWithColumnFormula(std::string_view rgce) {
  auto list = Record{BrtBeginList}.Rfx(1, 5, 2, 2).U32(0).U32(3).U32(1).U32(0).U32(0);
  for (int i = 0; i < 6; ++i) list.NoText();
  list.U32(0).Text(u"Data").Text(u"Data").Text(u"").NoText().NoText().NoText();
  auto column = Record{BrtBeginListCol}.U32(1).U32(0).U32(kNone).U32(kNone).U32(kNone).U32(0);
  column.NoText().Text(u"Total").NoText().NoText().NoText().NoText();
  return {list,
          Record{BrtBeginListCols}.U32(1),
          column,
          Record{BrtListCCFmla}.U8(2).Formula(rgce),
          {BrtEndListCol},
          {BrtEndListCols},
          Record{BrtTableStyleClient}.U16(0).NoText(),
          {BrtEndList}};
}

TEST(FormulaHosts, CellFormulasComeBackAsRead) {
  Records cells;
  for (const auto& cases : {std::span<const Case>(kEveryHost), std::span<const Case>(kCellsOnly)}) {
    // The number of cells so far serves as the column, so each formula gets a cell of its own in
    // row 0, in the order of the two lists.
    for (const auto& [what, rgce] : cases) cells.push_back(FormulaCell(cells.size(), 1, rgce));
  }
  const auto package = PackageWithCells({.cells = Records{RowHeader(0)} + cells});
  EXPECT_EQ(CellsOf(Resave(package)), cells);

  // Equal bytes do not show that a formula was understood, so two of them are also turned into
  // text.
  const auto book = Open(package);
  const auto& sheet = book->Sheet(0).Get<ICells>();
  const auto textOf = [&](u32 column) {
    TokenVector tokens;
    sheet.ReadFormula(sheet.FindCell({0, static_cast<i32>(column)})->formula.value(), tokens);
    return ToUtf8(book->Get<IFormulas>().ToText(tokens, BookNotation::Path));
  };
  // The seven cases for every host fill columns 0 to 6, so the first case for cells only is in
  // column 7.
  EXPECT_EQ(textOf(std::size(kEveryHost)), "SUM((A2:A6,B2:B6))");
  EXPECT_EQ(textOf(std::size(kEveryHost) + 1), "SUM(A:A)");
}

TEST(FormulaHosts, SharedTableConditionalAndValidationFormulasComeBackAsRead) {
  for (const auto& [what, rgce] : kEveryHost) {
    // The shared formula follows its first member directly, and its range, columns 0 to 1 of row
    // 0, takes in both cells.
    const Records shared = {MemberCell(0, 1, 0, 0),
                            Record{BrtShrFmla}.Rfx(0, 0, 0, 1).Formula(rgce),
                            MemberCell(1, 1, 0, 0)};
    EXPECT_EQ(CellsOf(Resave(PackageWithCells({.cells = Records{RowHeader(0)} + shared}))), shared)
        << what;

    auto package = MakePackage();
    package.Add(kSheetPart, PartKind::Table, "xl/tables/table1.bin", TableWithColumnFormula(rgce));
    const auto saved = Resave(package);
    // The table is found through the sheet's relationship, so the export is free to name the part
    // as it likes.
    EXPECT_EQ(saved.RecordsOf(saved.Related(kSheetPart, PartKind::Table).at(0)),
              TableWithColumnFormula(rgce))
        << what;

    // One save covers both hosts, but each is compared by itself, so a failure tells which of them
    // changed the formula.
    const auto sheet =
        ResaveSheet(Rule(rgce) + Records{Record{BrtBeginDVals}.U16(0).U32(0).U32(0).U32(0).U32(1),
                                         Validation(rgce),
                                         {BrtEndDVals}});
    EXPECT_EQ(Block(sheet, BrtBeginConditionalFormatting, BrtEndConditionalFormatting), Rule(rgce))
        << what;
    EXPECT_EQ(FirstOf(sheet, BrtDVal), Validation(rgce)) << what;
  }
}

TEST(FormulaHosts, ASparklineKeepsAReferenceToAPlace) {
  const auto withFormula = [](Record record, std::string_view rgce) {
    // In a future record, the lengths of the tokens and of the extra data both come ahead of the
    // tokens. An ordinary formula has the second length behind them, so the usual helper does not
    // fit here.
    return record.U32(1).U32(2).U32(Hex(rgce).size()).U32(0).Raw(rgce);
  };
  auto group = Record{BrtBeginSparklineGroup}.U32(0).U16(0x3004);
  for (int color = 0; color < 8; ++color) group.U32(5).Raw("00 00 00 ff");
  group.F64(0).F64(0).F64(1.5).U32(0);
  // The sparkline sits in column 4 of row 0, and its data is columns 0 to 3 of that row. The
  // reference is marked relative, yet it has to come back as those places, not as offsets from
  // column 4.
  const auto sparkline = Record{BrtSparkline}.U32(6).U32(1).U32(2).U32(1).Rfx(0, 0, 4, 4);
  const Records block = {Record{BrtFRTBegin}.U32(0x0E02),
                         {BrtBeginSparklineGroups},
                         group,
                         {BrtBeginSparklines},
                         withFormula(sparkline, "25 00000000 00000000 00c0 03c0"),
                         {BrtEndSparklines},
                         {BrtEndSparklineGroup},
                         {BrtEndSparklineGroups},
                         {BrtFRTEnd}};
  EXPECT_EQ(Block(ResaveSheet(block), BrtFRTBegin, BrtFRTEnd), block);
}

TEST(FormulaHosts, AReferenceToATableOfAnotherBookSpansWhatItsFlagsSay) {
  // The whole of table T, though the names after the tokens give its column a as well.
  const auto cell = CellRecord(BrtFmlaNum, 0)
                        .F64(1)
                        .U16(0)
                        .Formula("18 19 0000 0020 ffffffff 0000 0000",
                                 "01 0000 0100 5400  0000 01  00 0200 0100 6100");
  // The formula's link number 0 picks the only entry of the sheet list, which points to book 0.
  // That book is known just by the relationship id "link", so the id of the part added below has
  // to be set to the same text.
  auto package = MakePackage({.sheets = {{.cells = {RowHeader(0), cell}}},
                              .afterSheets = {Record{BrtSupBookSrc}.Text(u"link"),
                                              Record{BrtExternSheet}.U32(1).U32(0).I32(0).I32(0)}});
  const std::string linkPart = "xl/externalLinks/externalLink1.bin";
  package.Add(kWorkbookPart, PartKind::ExternalLink, linkPart,
              {Record{BrtBeginSupBook}.U16(0).Text(u"rId1").NoText(),
               Record{BrtSupTabs}.U32(1).Text(u"Prices"),
               {BrtEndSupBook}});
  package.links[kWorkbookPart].back().id = "link";
  package.Relate(linkPart, {"rId1",
                            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                            "externalLinkPath",
                            "b.xlsx", true});
  // The column name that plays no part in the meaning must still be written back, so the whole
  // cell is compared.
  EXPECT_EQ(CellsOf(Resave(package)), Records{cell});

  const auto book = Open(package);
  const auto& sheet = book->Sheet(0).Get<ICells>();
  TokenVector tokens;
  sheet.ReadFormula(sheet.FindCell({0, 0})->formula.value(), tokens);
  // The table id is ffffffff and leads to no table, so the T can only come from the names behind
  // the tokens. The text stops at the table, without column a.
  EXPECT_EQ(ToUtf8(book->Get<IFormulas>().ToText(tokens, BookNotation::Number)), "[1]!T");
}

}  // namespace
}  // namespace test
