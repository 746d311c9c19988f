/*
 * Builds table parts out of records, puts them in a package, opens and saves it, and compares the
 * saved records with the stored ones. Small builders make the pieces of a table, which tests join
 * in the order of the file: list, filter, sort, columns, style, end. As whole records are
 * compared, a builder has to write exactly what a save writes, down to the difference between a
 * missing and an empty text. Where the two sides differ on purpose, the test shows what a save
 * repairs, renumbers or drops.
 */
#include <gmock/gmock.h>

#include "sdk/results.h"
#include "sdk/tables.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

/// The data of the first column of the table with the id 9.
constexpr auto kInLaterTable = "18 19 0000 0100 09000000 0000 0000";

// Changes the record it is given and returns the same one, so calls can be nested or chained.
Record& NoTexts(Record& record, int count) {
  for (; count > 0; --count) record.NoText();
  return record;
}

// Six missing format indexes. A missing index is written as a missing text is, so the helper for
// texts serves here too.
Record& NoFormats(Record& record) { return NoTexts(record, 6); }

// The range is rows 1 to 5 of columns 2 and 3, counted from 0, so a sound table has two columns.
// `name` is the second text; the first is the same in each table made here.
Record List(u32 id, WStrView name, u32 type = 0, u32 totals = 0, u32 flags = 0) {
  auto list = Record{BrtBeginList}.Rfx(1, 5, 2, 3).U32(type).U32(id).U32(1).U32(totals).U32(flags);
  NoFormats(list).U32(0).Text(u"Macro").Text(name).Text(u"");
  return NoTexts(list, 3);
}

struct ColumnFields {
  u32 id;
  WStrView caption;
  u32 function = 0;
  WStrView label{};
  WStrView sourceName{};
  u32 format = kNone;
};

// The record has the source name before the caption, unlike the struct. An empty text is written
// as a missing one, so this helper cannot make a column with a text of no length. `content`, such
// as a formula or an XML binding, goes between the begin and the end of the column.
Records Column(const ColumnFields& column, const Records& content = {}) {
  auto record = Record{BrtBeginListCol}
                    .U32(column.id)
                    .U32(column.function)
                    .U32(kNone)
                    .U32(column.format)
                    .U32(kNone)
                    .U32(0);
  for (const auto text : {column.sourceName, column.caption, column.label}) {
    text.empty() ? record.NoText() : record.Text(text);
  }
  return Records{NoTexts(record, 3)} + content + Records{{BrtEndListCol}};
}

// Counts only the records that begin a column, so formulas and ids among them do not add to the
// number.
Records Columns(const Records& columns) {
  return Records{Record{BrtBeginListCols}.U32(AllOf(columns, BrtBeginListCol).size())} + columns +
         Records{{BrtEndListCols}};
}

const Records kPlainColumns = Columns(Column({1, u"A"}) + Column({2, u"B"}));
const Records kEnd = {Record{BrtTableStyleClient}.U16(0).NoText(), {BrtEndList}};

Records PlainTable(u32 id, WStrView name) { return Records{List(id, name)} + kPlainColumns + kEnd; }

// The count of parts grows with each part added, so each table gets a name of its own. `sheet`
// counts from 1, while the model's sheet numbers count from 0.
void AddTable(Package& package, const Records& records, int sheet = 1) {
  const auto name = "xl/tables/t" + std::to_string(package.parts.size()) + ".bin";
  package.Add(SheetPartName(sheet), PartKind::Table, name, records);
}

Package PackageWith(const Records& table) {
  auto package = MakePackage();
  AddTable(package, table);
  return package;
}

Records FirstTable(const Package& package) {
  return package.RecordsOf(package.Related(kSheetPart, PartKind::Table).at(0));
}

// Rows 2 to 4 leave out the header in row 1 and row 5, which is the totals row where a table has
// one. The condition sorts by column 3, the table's second.
const Records kSort = {Record{BrtBeginSortState}.U16(0).Rfx(2, 4, 2, 3),
                       Record{BrtBeginSortCond}.U16(1).Rfx(2, 4, 3, 3).Zeros(8).NoText(),
                       {BrtEndSortCond},
                       {BrtEndSortState}};
const Record kBeginFilter = Record{BrtBeginAFilter}.Rfx(1, 4, 2, 3);

TEST(Tables, ComeBackWholeOnTheirOwnSheet) {
  // Of the flags, bit 4 is none of the model's, and a save gives it back as Excel set it; so are
  // the style's flags of headers, which a table has not, and those that mean nothing, and the
  // spare bits of the column formulas' flags.
  const auto table =
      Records{List(7, u"Sales", 0, 1, 0x19), kBeginFilter, {BrtEndAFilter}} + kSort +
      Columns(
          Column({4, u"Item", 6, u"Total"}, {Record{BrtListCCFmla}.U8(0x83).Formula("1e 0100")}) +
          Column({.id = 2, .caption = u"Net", .function = 9, .format = 0},
                 {Record{BrtListTrFmla}.U8(0x80).Formula(kInLaterTable)})) +
      Records{Record{BrtTableStyleClient}.U16(0x8036).Text(u"TableStyleMedium9"), {BrtEndList}};
  auto package = MakePackage(
      {.sheets = {{}, {.name = u"Second"}},
       .afterSheets = ReferenceToSheet(1),
       .styles = {Record{BrtBeginDXFs}.U32(1), DxfRecord({{25, "bc02"}}), {BrtEndDXFs}}});
  AddTable(package, table);
  // The totals formula of table 7 points into this table, whose sheet comes after that of table 7.
  // The formula comes back only if it can refer to a table of a later sheet.
  AddTable(package, PlainTable(9, u"Later"), 2);

  const auto book = Open(package);
  const auto& tables = book->Get<ITables>();
  EXPECT_EQ(tables.Find(9)->sheet, 1);
  EXPECT_EQ(tables.Find(7)->columns[0].totalsFunction, TotalsFunction::Sum);
  EXPECT_TRUE(tables.Find(7)->columns[1].dataFormat.value().font.bold);

  const auto saved = Save(*book);
  EXPECT_EQ(FirstTable(saved), table);
  EXPECT_EQ(saved.Related(SheetPartName(2), PartKind::Table).size(), 1u);
}

// Each differential format is named once: 0 by the header row, 1 by the table's border, 2 and 3 by
// the first column. The saved list in the styles part is compared as well, so a format that is
// lost, doubled or moved shows up even if the table's own records look right.
TEST(Tables, KeepTheFormatsAndCellStylesOfTheirRowsAndColumns) {
  const Records dxfs = {
      Record{BrtBeginDXFs}.U32(4), DxfRecord({{25, "bc02"}}), DxfRecord({{5, "05000000 ff0000ff"}}),
      DxfRecord({{28, "01"}}),     DxfRecord({{29, "01"}}),   {BrtEndDXFs}};
  // The header row, the data, the totals row; the borders of the table, the header, the totals.
  auto list = Record{BrtBeginList}.Rfx(1, 5, 2, 3).U32(0).U32(7).U32(1).U32(0).U32(0);
  list.U32(0).U32(kNone).U32(kNone).U32(1).U32(kNone).U32(kNone).U32(0);
  list.Text(u"Macro").Text(u"Sales").Text(u"").Text(u"Heading").NoText().Text(u"Total");
  auto column = Record{BrtBeginListCol}.U32(4).U32(0).U32(2).U32(kNone).U32(3).U32(0);
  column.NoText().Text(u"Item").NoText().NoText().Text(u"Good").NoText();
  const auto table =
      Records{list} + Columns(Records{column, {BrtEndListCol}} + Column({2, u"Net"})) + kEnd;
  auto package = MakePackage({.styles = dxfs});
  AddTable(package, table);

  const auto book = Open(package);
  const auto& opened = *book->Get<ITables>().Find(7);
  EXPECT_TRUE(opened.headerFormat.value().font.bold);
  EXPECT_TRUE(opened.columns[0].totalsFormat.value().font.strikeout);
  EXPECT_EQ(opened.cellStyles.totals, u"Total");

  const auto saved = Save(*book);
  EXPECT_EQ(FirstTable(saved), table);
  EXPECT_EQ(Block(saved.RecordsOf(kStylesPart), BrtBeginDXFs, BrtEndDXFs), dxfs);
}

// Ids stand before the table, its filter and the first column, each in a wrapper with a version.
// The second column has none and must not gain one.
TEST(Tables, KeepTheIdsThatRevisionsKnowThemBy) {
  const auto uid = [](u32 version, std::string_view id) {
    return Records{Record{BrtACBegin}.U16(1).U32(version), Record{BrtUid}.Raw(id), {BrtACEnd}};
  };
  constexpr auto kTable = "0f8ad6e8 57084bc2 8cef129c 04d64374";
  const auto table = uid(0x80001000, kTable) + Records{List(7, u"Sales")} +
                     uid(0x80001000, kTable) + Records{kBeginFilter, {BrtEndAFilter}} +
                     Columns(uid(0x80001003, "241aecdf 63924368 ba0dec10 0f130d9e") +
                             Column({1, u"A"}) + Column({2, u"B"})) +
                     kEnd;
  EXPECT_EQ(FirstTable(Resave(PackageWith(table))), table);
}

// Each value has bit 2 and something more: 0x14 adds bit 4, 0x0124 bits 5 and 8, and 0x8004 bit
// 15.
TEST(Tables, KeepTheBitsOfTheirStyleOptionsThatATableHasNoUseFor) {
  // The headers of a pivot table's style and bits above them, on a table's style.
  for (const u16 flags : {0x14, 0x0124, 0x8004}) {
    const auto table =
        Records{List(7, u"Sales")} + kPlainColumns +
        Records{Record{BrtTableStyleClient}.U16(flags).Text(u"TableStyleMedium9"), {BrtEndList}};
    EXPECT_EQ(FirstTable(Resave(PackageWith(table))), table) << flags;
  }
}

TEST(Tables, KeepTheirAlternativeText) {
  const auto withAltText = [](const Record& altText) {
    return Records{List(7, u"Sales")} + kPlainColumns +
           Records{Record{BrtTableStyleClient}.U16(0).NoText(),
                   Record{BrtFRTBegin}.U32(0x0E02),
                   altText,
                   {BrtFRTEnd},
                   {BrtEndList}};
  };
  // Has a title but no summary: the missing text must come back as missing, not as an empty one.
  const auto title = Record{BrtList14}.U32(0).Text(u"Sales by region").NoText();
  const auto both = Record{BrtList14}.U32(0).Text(u"Sales").Text(u"One row for each region");

  const auto book = Open(PackageWith(withAltText(both)));
  const auto& table = *book->Get<ITables>().Find(7);
  EXPECT_EQ(table.altText, u"Sales");
  EXPECT_EQ(table.altTextSummary, u"One row for each region");
  EXPECT_EQ(FirstTable(Save(*book)), withAltText(both));
  EXPECT_EQ(FirstTable(Resave(PackageWith(withAltText(title)))), withAltText(title));
}

TEST(Tables, AreListedInTheOrderOfTheSheetsRecords) {
  const auto listed = [](WStrView first, WStrView second) {
    return Records{Record{BrtBeginListParts}.U32(2),
                   Record{BrtListPart}.Text(first),
                   Record{BrtListPart}.Text(second),
                   {BrtEndListParts}};
  };
  // The first table added gets rId1 and the second rId2, but the sheet lists rId2 first. A save
  // numbers the links anew in the order of the list, so the new rId1 leads to the table Two.
  auto package = PackageWithSheetRecords(listed(u"rId2", u"rId1"));
  AddTable(package, PlainTable(1, u"One"));
  AddTable(package, PlainTable(2, u"Two"));

  const auto saved = Resave(package);
  EXPECT_EQ(Block(saved.RecordsOf(kSheetPart), BrtBeginListParts, BrtEndListParts),
            listed(u"rId1", u"rId2"));
  EXPECT_EQ(saved.RecordsOf(saved.LinkOf(kSheetPart, u"rId1").target), PlainTable(2, u"Two"));
}

TEST(Tables, OfAMacroSheetAreListedOnItAndItKeepsItsCodeName) {
  constexpr auto kMacroPart = "xl/macrosheets/sheet1.bin";
  const auto properties =
      Record{BrtWsProp}.Raw("c9 04 00 00 40 00 00 00 00 00 00").I32(-1).I32(-1).Text(u"Macro1");
  const Records listed = {
      Record{BrtBeginListParts}.U32(1), Record{BrtListPart}.Text(u"rId1"), {BrtEndListParts}};
  auto package = MakePackage();
  const auto macro =
      package.Add(kWorkbookPart, PartKind::MacroSheet, kMacroPart,
                  Records{{BrtBeginSheet}, properties, {BrtBeginSheetData}, {BrtEndSheetData}} +
                      listed + Records{{BrtEndSheet}});
  package.Add(kMacroPart, PartKind::Table, "xl/tables/t1.bin", PlainTable(1, u"One"));
  // The workbook's records are replaced because the macro sheet needs an entry of its own, with
  // the link id that Add returned for it.
  const Records entries = {Record{BrtBundleSh}.U32(0).U32(1).Text(u"rId1").Text(u"Sheet1"),
                           Record{BrtBundleSh}.U32(0).U32(2).Text(macro).Text(u"Macro")};
  package.Set(kWorkbookPart, Records{{BrtBeginBook}, {BrtBeginBundleShs}} + entries +
                                 Records{{BrtEndBundleShs}, {BrtEndBook}});

  const auto saved = Resave(package);
  const auto sheet = saved.RecordsOf(kMacroPart);
  EXPECT_EQ(AllOf(sheet, BrtWsProp), Records{properties});
  EXPECT_EQ(Block(sheet, BrtBeginListParts, BrtEndListParts), listed);
  EXPECT_EQ(saved.RecordsOf(saved.LinkOf(kMacroPart, u"rId1").target), PlainTable(1, u"One"));
}

TEST(Tables, AreSavedInASoundForm) {
  const Records begin = {List(1, u"T")};
  const Records filter = {kBeginFilter, {BrtEndAFilter}};
  const Records withoutData = {List(1, u"T", 0, 0, 0x4)};
  // Each pair is what is stored and what a save makes of it. The flag of a table without data
  // stays; a second list inside the first is ignored; type 3 becomes 0. A lone column with the id
  // 5 leaves the range one short, so a column is added with the next id, 6, and the name Column2
  // from its place. A column after the end of the columns is dropped, and a sort inside the filter
  // moves behind it.
  const std::pair<Records, Records> cases[] = {
      {withoutData + kPlainColumns, withoutData + kPlainColumns},
      {begin + Records{List(2, u"Ignored")} + kPlainColumns, begin + kPlainColumns},
      {Records{List(1, u"T", 3)} + kPlainColumns, begin + kPlainColumns},
      {begin + Columns(Column({5, u"A"})),
       begin + Columns(Column({5, u"A"}) + Column({6, u"Column2"}))},
      {begin + kPlainColumns + Column({3, u"C"}), begin + kPlainColumns},
      {begin + Records{kBeginFilter} + kSort + Records{{BrtEndAFilter}} + kPlainColumns,
       begin + filter + kSort + kPlainColumns},
  };
  for (const auto& [stored, saved] : cases) {
    EXPECT_EQ(FirstTable(Resave(PackageWith(stored + kEnd))), saved + kEnd);
  }
}

// One bad table fails the whole open. Without its end record the part is damaged; with
// kColumnCount as last column, one past the last valid number, the range is refused as an
// argument.
TEST(Tables, ThatAreCutShortOrOffTheGridFailTheOpen) {
  const auto resultFor = [](const Records& table) {
    return ResultOf([&] { Open(PackageWith(table)); });
  };
  EXPECT_EQ(resultFor(Records{List(1, u"T")} + kPlainColumns), kDamagedPart);
  EXPECT_EQ(resultFor(Records{Record{BrtBeginList}.Rfx(0, 1, 0, kColumnCount).Zeros(48)} + kEnd),
            E_INVALIDARG);
}

Records Node(u32 map, u32 flags) {
  return {Record{BrtBeginListXmlCPr}.U32(map).U32(flags).U32(0x13).Text(u"/order/@id"),
          {BrtEndListXmlCPr}};
}

const std::string kSchema = R"(<Schema ID="S"><x:schema xmlns:x="urn:x"/></Schema>)";

// A list of one cell: its range is a single cell, its column has no caption, and no style record
// comes before its end. The bit of value 2 in `listFlags` marks it as such.
Records SingleCell(u32 id, u32 map, u32 flags = 2, u32 listFlags = 2) {
  auto list = Record{BrtBeginList}.Rfx(8, 8, 1, 1).U32(2).U32(id).U32(0).U32(0).U32(listFlags);
  return Records{NoTexts(NoFormats(list).U32(0), 6)} +
         Columns(Column({.id = 1, .caption = {}, .sourceName = u"id"}, Node(map, flags))) +
         Records{{BrtEndList}};
}

TEST(Tables, AndSingleCellsStayBoundToTheXmlMapsThatExist) {
  const auto xmlTable = [](u32 map) {
    return Records{List(4, u"T", 2)} +
           // The bindings keep their flags as the file had them.
           Columns(Column({.id = 1, .caption = u"A", .sourceName = u"id"}, Node(map, 1)) +
                   Column({.id = 2, .caption = u"B", .sourceName = u"2"})) +
           kEnd;
  };
  const auto singleCells = [](const Records& lists) {
    return Records{{BrtBeginSingleCells}} + lists + Records{{BrtEndSingleCells}};
  };
  // Only map 3 is defined, and `schemas` decides whether it has a usable schema. Of the single
  // cells, 1 and 3 are bound to map 3 and the second to map 8, which does not exist, so that one
  // is gone after a save.
  const auto withMaps = [&](const std::string& schemas) {
    auto package = PackageWith(xmlTable(3));
    package.Add(
        kWorkbookPart, PartKind::XmlMaps, "xl/xmlMaps.xml",
        std::string_view(R"(<MapInfo xmlns="http://schemas.openxmlformats.org/spreadsheetml/)"
                         R"(2006/main">)" +
                         schemas +
                         R"(<Map ID="3" Name="Orders" RootElement="order" SchemaID="S"/>)"
                         "</MapInfo>"));
    package.Add(kSheetPart, PartKind::TableSingleCells, "xl/tables/cells.bin",
                singleCells(SingleCell(1, 3) + SingleCell(2, 8) + SingleCell(3, 3, 3)));
    return package;
  };

  const auto saved = Resave(withMaps(kSchema));
  EXPECT_EQ(FirstTable(saved), xmlTable(3));
  EXPECT_EQ(saved.RecordsOf(saved.Related(kSheetPart, PartKind::TableSingleCells).at(0)),
            singleCells(SingleCell(1, 3) + SingleCell(3, 3, 3)));
  // A map whose schema is missing, or has no document, cannot be saved: nothing stays bound to it.
  for (const std::string damaged : {"", R"(<Schema ID="S"/>)"}) {
    // The table outlives its map as a plain one: its type goes back to 0, and the source names and
    // the binding disappear. Single cells are nothing without a map, so their part goes too.
    const auto unbound = Resave(withMaps(damaged));
    EXPECT_EQ(FirstTable(unbound), PlainTable(4, u"T"));
    EXPECT_TRUE(unbound.Related(kSheetPart, PartKind::TableSingleCells).empty());
  }
  // Without a part for the maps the outcome is the same as with a damaged map.
  EXPECT_EQ(FirstTable(Resave(PackageWith(xmlTable(3)))), PlainTable(4, u"T"));
}

// Both values contain bit 1, the default of SingleCell: 0x13 adds bits 0 and 4 to it, and
// 0x01000082 adds bits 7 and 24. An ordinary table stands on the same sheet.
TEST(Tables, OfSingleCellsKeepTheFlagsOfTheirListAsRead) {
  const auto singleCells = [](const Records& lists) {
    return Records{{BrtBeginSingleCells}} + lists + Records{{BrtEndSingleCells}};
  };
  auto package = PackageWith(PlainTable(4, u"T"));
  package.Add(kWorkbookPart, PartKind::XmlMaps, "xl/xmlMaps.xml",
              std::string_view(
                  R"(<MapInfo xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                  R"(<Schema ID="S"><x:schema xmlns:x="urn:x"/></Schema>)"
                  R"(<Map ID="3" Name="Orders" RootElement="order" SchemaID="S"/></MapInfo>)"));
  // A shown totals row, the published bit and a bit of the unused high word, beside the one
  // bit that makes it a table of one cell.
  const auto cells = singleCells(SingleCell(1, 3, 2, 0x13) + SingleCell(2, 3, 2, 0x01000082));
  package.Add(kSheetPart, PartKind::TableSingleCells, "xl/tables/cells.bin", cells);

  const auto saved = Resave(package);
  EXPECT_EQ(saved.RecordsOf(saved.Related(kSheetPart, PartKind::TableSingleCells).at(0)), cells);
}

}  // namespace
}  // namespace test
