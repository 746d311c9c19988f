/*
 * Checks that pivot caches survive opening and saving, and that damaged or unsupported ones end in
 * a defined way. Most tests build a package from raw records, open it, save it and compare the
 * records of the cache definition, then look at the members read from them. ExpectKept does this
 * for definitions that must return unchanged, and tests that expect a change compare the saved
 * records themselves. The helpers build records in the order of the file, where a begin record,
 * its contents and its end record form one nest.
 */
#include <gmock/gmock.h>

#include "platform/text.h"
#include "sdk/pivot_caches.h"
#include "sdk/pivot_tables.h"
#include "sdk/results.h"
#include "tests/support/pivot_fixture.h"
#include "tests/support/round_trip.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Needs a book with at least one cache, and the reference must not be used after the book is gone.
const PivotCache& CacheOf(const host::Book& book) { return book.Get<IPivotCaches>().All()[0]; }

/// Opens the package, expects the saved definition to be the same, and returns the book. It has no
/// rows, since the fixture's one row would not fit other fields and would not be saved.
std::unique_ptr<host::Book> ExpectKept(PivotFixture fixture) {
  fixture.rows = {};
  fixture.rowCount = 0;
  const auto package = MakePivotPackage(fixture);
  auto book = Open(package);
  // Comparing raw records also catches bits that no member shows.
  EXPECT_EQ(Save(*book).RecordsOf(kCachePart), package.RecordsOf(kCachePart));
  return book;
}

Record Types(u16 flags, u32 count) { return Record{BrtBeginPCDFAtbl}.U16(flags).U32(count); }

// A formula does not hold field numbers. It refers to a name by its position in this list, and the
// name holds the field: with {2, 0}, name 0 is field 2 and name 1 is field 0.
Records CalculatedField(WStrView name, std::string_view formula, const std::vector<u32>& fields) {
  Records names;
  for (const auto field : fields) {
    names = names + Nest(Record{BrtBeginPName}.U32(field).U16(1), {}, BrtEndPName);
  }
  // Without names the list is left out altogether, not written with a count of zero.
  if (!names.empty()) names = Nest(Record{BrtBeginPNames}.U32(fields.size()), names, BrtEndPNames);
  auto records = CacheField(name, 0x100, names);
  // The formula belongs to the field's begin record, after its name. In the result, records[1]
  // begins the list of names and records[2] is the first name.
  records[0].Formula(formula);
  return records;
}

TEST(PivotCache, KeepsTypesBoundsAndEveryFormOfItem) {
  // One record holds four numbers and gives four items, so with the six that follow the field
  // announces ten.
  const auto numbers = Record{BrtBeginPCDIRun}.U16(1).U32(4).F64(1).F64(2).F64(3).F64(4);
  // The date is little-endian: e807 is 0x07E8, the year 2024, then 2 and 1d for 29 February, and
  // 17 3b 3a for 23:59:58. The word after the text or number of the last two marks one as unused
  // and the other as calculated.
  const Records mixed =
      Nest(numbers, {}, BrtEndPCDIRun) + Records{{BrtPCDIMissing},
                                                 {BrtPCDIBoolean, Hex("01")},
                                                 {BrtPCDIError, Hex("07")},
                                                 {BrtPCDIDatetime, Hex("e807 0200 1d 17 3b 3a")},
                                                 Record{BrtPCDIAString}.Text(u"gone").U16(1).U32(0),
                                                 Record{BrtPCDIANumber}.F64(9).U16(2).U32(0)};
  // Price announces no items but has a lowest and a highest value, which must be kept without
  // them.
  const auto book = ExpectKept(
      {.fields = {
           CacheField(u"Mixed", 4, Nest(Types(0x023F, 10), mixed, BrtEndPCDFAtbl)),
           CacheField(u"Price", 4, Nest(Types(0x01C2, 0).F64(-1).F64(7), {}, BrtEndPCDFAtbl))}});

  const auto& cache = CacheOf(*book);
  EXPECT_EQ(cache.refreshedBy, u"Ann");
  EXPECT_EQ(cache.versions.created, 4);
  const auto& items = cache.fields[0].sharedItems;
  ASSERT_EQ(items.size(), 10);
  EXPECT_EQ(items[6].value, PivotValue(ErrorCode::DivideByZero));
  EXPECT_EQ(items[7].value, PivotValue(PackedDate{2024, 2, 29, 23, 59, 58}));
  EXPECT_FALSE(items[8].used);
  EXPECT_TRUE(items[9].calculated);
  EXPECT_TRUE(cache.fields[1].info.types.numbersAreIntegers);
  EXPECT_EQ(cache.fields[1].info.bounds->minimum, -1);
}

TEST(PivotCache, FieldKeepsACaptionOfItsOwn) {
  auto region = TextField(u"Region", {u"N"});
  // Replaces the begin record that TextField made with one whose flags announce a second text, the
  // caption, after the name.
  region[0] = Record{BrtBeginPCDField}.U16(0x0C).Zeros(18).Text(u"Region").Text(u"Area");
  const auto book = ExpectKept({.fields = {region}});
  EXPECT_EQ(CacheOf(*book).fields[0].caption, u"Area");
}

TEST(PivotCache, KeepsTheFlagsThatItHasNoMemberFor) {
  auto ofDatabase = TextField(u"Id", {u"N"});
  ofDatabase[0] = Record{BrtBeginPCDField}
                      .U16(0x0207)
                      .U32(0)
                      .Raw("0400 01000000 02000000 03000000")
                      .Text(u"Id");
  // Record 1 of a text field begins its shared items, and its count still has to agree with the
  // one item that follows.
  ofDatabase[1] = Types(0x800B, 1);
  const auto book = ExpectKept({.fields = {ofDatabase}});
  const auto& field = CacheOf(*book).fields[0];
  EXPECT_TRUE(field.inSource && field.info.types.hasText);

  // Of the definition, the last option and what follows the two strings.
  auto package = MakePivotPackage({.rows = {}, .rowCount = 0});
  // This is a copy, so the changed bits reach the package only when the records are set again.
  auto definition = package.RecordsOf(kCachePart);
  definition[0].body.at(3) |= 0x80;
  definition[0].body.at(16) |= 0x0C;
  // And those of its extension.
  std::ranges::find(definition, Record{BrtBeginPCD14}.type, &Record::type)->body.at(4) = 0x05;
  package.Set(kCachePart, definition);
  EXPECT_EQ(Save(*Open(package)).RecordsOf(kCachePart), definition);
}

TEST(PivotCache, TakesNoMoreItemsThanAreAnnouncedOrPresent) {
  // Three items stand where two are announced, and the third must be ignored.
  const Records three(3, Record{BrtPCDINumber}.F64(1));
  // Both the run and its field announce 0xFFFFFFFF items, but the record has room for one number
  // and two bytes more. The count is therefore no measure for reserving memory; what is present
  // sets the limit.
  const Records hugeRun = {Record{BrtBeginPCDIRun}.U16(1).U32(0xFFFFFFFF).F64(1).U16(0)};
  const auto book = Open(MakePivotPackage(
      {.fields = {CacheField(u"A", 4, Nest(Types(0xC2, 2), three, BrtEndPCDFAtbl)),
                  CacheField(u"B", 4, Nest(Types(0xC2, 0xFFFFFFFF), hugeRun, BrtEndPCDFAtbl))}}));
  EXPECT_EQ(CacheOf(*book).fields[0].sharedItems.size(), 2);
  EXPECT_EQ(CacheOf(*book).fields[1].sharedItems.size(), 1);
}

TEST(PivotCache, AnEndRecordGivenTwiceTakesNoFieldOrItemOfItsOwn) {
  const auto area = Nest({BrtBeginPRule, Hex("ffffffff 01 11 0000")},
                         Nest(Record{BrtBeginPRFilters}.U32(0), {}, BrtEndPRFilters), BrtEndPRule);
  const auto item =
      Nest(Record{BrtBeginPCDCalcItem}.I32(-1).Formula("1e0100"), area, BrtEndPCDCalcItem);
  // TextField and the nested item already end themselves, so the added end records close nothing.
  // Taking them for the end of another field or item would make each count 2.
  const auto book = Open(MakePivotPackage(
      {.fields = {TextField(u"Region", {u"North", u"South"}) + Records{{BrtEndPCDField}}},
       .afterFields = Nest(Record{BrtBeginPCDCalcItems}.U32(1), item + Records{{BrtEndPCDCalcItem}},
                           BrtEndPCDCalcItems)}));
  EXPECT_EQ(CacheOf(*book).fields.size(), 1);
  EXPECT_EQ(CacheOf(*book).calculatedItems.size(), 1);
}

TEST(PivotCache, KeepsGroups) {
  // Both numbers are field positions, with -1 for none. Region has field 2 as its parent, Zone
  // names field 0 as its base, and Day groups itself, so its base is its own position 1.
  const auto group = [](i32 parent, i32 base, const Records& inside) {
    return Nest(Record{BrtBeginPCDFGroup}.I32(parent).I32(base), inside, BrtEndPCDFGroup);
  };
  const auto names = Nest(Record{BrtBeginPCDFGItems}.U32(1), {Record{BrtPCDIString}.Text(u"All")},
                          BrtEndPCDFGItems);
  // Its flags have one that no member says.
  const auto months = Nest(Record{BrtBeginPCDFGRange, Hex("05 0d")}.F64(45000).F64(45100).F64(1),
                           {}, BrtEndPCDFGRange);
  // One index for each item of the base field: North and South both go to group 0, All.
  const auto discrete = Nest(Record{BrtBeginPCDFGDiscrete}.U32(2),
                             Records(2, Record{BrtPCDIIndex}.U32(0)), BrtEndPCDFGDiscrete);
  const auto dates = Nest(Types(0x0104, 0).F64(45000).F64(45100), {}, BrtEndPCDFAtbl);
  auto region = TextField(u"Region", {u"North", u"South"});
  // The group has to stand inside the field, so it is put in before the field's end record.
  region = Records(region.begin(), region.end() - 1) + group(2, -1, {}) + Records{region.back()};

  const auto book =
      ExpectKept({.fields = {region, CacheField(u"Day", 4, dates + group(-1, 1, months + names)),
                             CacheField(u"Zone", 0, group(-1, 0, discrete + names))}});

  const auto& fields = CacheOf(*book).fields;
  EXPECT_EQ(fields[0].parentField, 2);
  const auto& range = std::get<PivotRangeGroupProps>(fields[1].grouping->rule);
  EXPECT_EQ(range.groupBy, PivotGroupBy::Months);
  EXPECT_FALSE(range.automaticEnd);
  EXPECT_THAT(std::get<PivotDiscreteGroups>(fields[2].grouping->rule), ElementsAre(0, 0));
  // Zone exists only as a grouping of Region, so two of the three fields count as coming from the
  // source.
  EXPECT_EQ(CacheOf(*book).SourceFields().size(), 2);
}

TEST(PivotCache, KeepsCalculatedFieldsAndItems) {
  const auto area =
      Nest({BrtBeginPRule, Hex("ffffffff 01 11 0000")},
           Nest(Record{BrtBeginPRFilters}.U32(1),
                Nest({BrtBeginPRFilter, Hex("00000000 01000000 0100 01")},
                     Nest(Record{BrtBeginPRFItem}.U32(1), {}, BrtEndPRFItem), BrtEndPRFilter),
                BrtEndPRFilters),
           BrtEndPRule);
  // This name has no field of its own, hence -1. Its one pair gives field 0 and item -1, and the 3
  // before them says that the item is a position and is relative: the item before the current one.
  const auto previousItem =
      Nest(Record{BrtBeginPName}.I32(-1).U16(3),
           Nest(Record{BrtBeginPNPairs}.U32(1),
                Nest(Record{BrtBeginPNPair}.U8(3).U32(0).I32(-1), {}, BrtEndPNPair), BrtEndPNPairs),
           BrtEndPName);
  // -Region[-1]
  const auto item = Nest(Record{BrtBeginPCDCalcItem}.I32(-1).Formula("181d00000000 13"),
                         area + Nest(Record{BrtBeginPNames}.U32(1), previousItem, BrtEndPNames),
                         BrtEndPCDCalcItem);
  // Early refers to Later, which follows it, so names can be matched to fields only once all
  // fields are read. Half names Region twice, and both names must be kept instead of being joined
  // into one.
  const auto book = ExpectKept(
      {.fields = {TextField(u"Region", {u"North", u"South"}),
                  // MAX(ABS(Later * Region), ("a"), TRUE)
                  CalculatedField(u"Early",
                                  "181d00000000 181d01000000 05 411800 1701006100 15 1d01 42030700",
                                  {2, 0}),
                  CalculatedField(u"Later", "1f000000000000f03f", {}),
                  // (Region+Region )/2 with a space before each parenthesis and an integer, as a
                  // real book has it; and a volatile mark with what its data word held.
                  CalculatedField(u"Half",
                                  "181d00000000 181d01000000 03 19400201 19400401 15 1e0200 06",
                                  {0, 0}),
                  CalculatedField(u"Marked", "19010500 1e0100", {}),
                  // Marks of kinds that the host does not read, and a logical byte other than 1.
                  CalculatedField(u"Other", "19200700 1d02 19210000", {}),
                  // ABS(1) and SUM(1) in the reference and array classes.
                  CalculatedField(u"Classed", "1e0100 21 1800  1e0100 62 01 0400  03", {})},
       .afterFields = Nest(Record{BrtBeginPCDCalcItems}.U32(1), item, BrtEndPCDCalcItems)});

  const auto& cache = CacheOf(*book);
  // Name 0 of Early leads to field 2, as its list is {2, 0}. The 1 is the word that
  // CalculatedField writes after each field number.
  EXPECT_EQ(cache.fields[1].formula->at(0),
            PivotToken(PivotReferenceToken{.field = 2, .nameWordAsRead = 1}));
  EXPECT_EQ(cache.fields[1].formula->at(1),
            PivotToken(PivotReferenceToken{.field = 0, .nameWordAsRead = 1}));
  // The word after the name's field number was 3 here, and it is kept as read beside the decoded
  // pair.
  EXPECT_EQ(cache.calculatedItems.at(0).formula.at(0),
            PivotToken(PivotReferenceToken{0, -1, /*byPosition=*/true, /*relative=*/true, 3}));
}

TEST(PivotCache, CalculatedFieldKeepsTheJumpsBetweenTheArgumentsOfItsCalls) {
  // Distances are in bytes. In the first formula the test jumps 7, over 1e0200 and the goto, to
  // 1e0300. A goto holds one less than its distance: 0a00 passes the 11 bytes up to the end of the
  // call, and 0300 the 4 of the call itself. The table of CHOOSE counts from its own start: 6
  // bytes of table, then 7 for each choice, giving 6, 13 and 20.
  const std::string_view kFormulas[] = {
      // IF(Region>1, 2, 3): the jump to the false value, and a goto past the call after each value.
      "181d00000000 1e0100 0d 19020700 1e0200 19080a00 1e0300 19080300 42030100",
      // IF(Region>1, 2)
      "181d00000000 1e0100 0d 19020700 1e0200 19080300 42020100",
      // CHOOSE(Region, 1, 2): the table leads to each choice and then to the call.
      "181d00000000 19040200 0600 0d00 1400 1e0100 19080a00 1e0200 19080300 42036400",
      // IFERROR(Region/0, 0): the jump over the fallback lands on a goto past the call.
      "181d00000000 1e0000 06 19800300 1e0000 19080200 41e001",
  };
  for (const auto formula : kFormulas) {
    SCOPED_TRACE(formula);
    ExpectKept({.fields = {TextField(u"Region", {u"North"}),
                           CalculatedField(u"Calculated", formula, {0})}});
  }
}

TEST(PivotCache, FormulaThatCannotBeKeptBecomesAnErrorInItsOwnPlace) {
  // The first text is read and the second is expected back, where 1c1d is an error token. A token
  // that cannot be read replaces the whole formula, while a name that leads nowhere replaces only
  // its operand, so the minus 13 stays.
  const std::pair<std::string_view, std::string_view> kCases[] = {
      {"44 00000000 0000", "1c1d"},                   // A cell.
      {"1819 0000 0000 01000000 0000 0000", "1c1d"},  // A table.
      {"1e0100 1e0100 0f", "1c1d"},                   // An intersection.
      {"1e0100 4201ff00", "1c1d"},                    // A macro.
      {"1f0000", "1c1d"},                             // A cut number.
      {"181d07000000 13", "1c1d 13"},                 // A name that does not follow.
      {"181d00000000 13", "1c1d 13"},                 // A field that does not exist.
      // A space, an integer and the short SUM with its data word stay as read.
      {"1e0100 19400001 19102cc7", "1e0100 19400001 19102cc7"},
  };
  for (const auto& [formula, saved] : kCases) {
    // Stands after the odd field to show that the damage does not spread to the next one.
    const auto good = CalculatedField(u"Good", "181d00000000", {0});
    const auto records =
        Resave(MakePivotPackage({.fields = {TextField(u"Region", {u"N"}),
                                            CalculatedField(u"Odd", formula, {9}), good}}))
            .RecordsOf(kCachePart);
    // The odd field is expected without names, even where its formula was kept, because the saved
    // formula uses none.
    EXPECT_THAT(AllOf(records, BrtBeginPCDField),
                ElementsAre(testing::_, CalculatedField(u"Odd", saved, {})[0], good[0]))
        << formula;
    // Only the name of the good field is left; the one that pointed to field 9 is not written.
    EXPECT_THAT(AllOf(records, BrtBeginPName), ElementsAre(good[2])) << formula;
  }
}

TEST(PivotCache, SourceIsAnAddressInTheHostAndPiecesInTheFile) {
  const auto range = [](WStrView sheet) {
    // Rows and columns count from 0, first and last of each: rows 0 to 19 are 1 to 20, column 26
    // is AA and column 702 is AAA.
    return Record{BrtBeginPCDSRange, Hex("0000 02")}.Text(sheet).Rfx(0, 19, 26, 702);
  };
  // A source is a range or a defined name, with or without a sheet. A sheet name with a space, an
  // apostrophe or an exclamation mark is quoted in the address, and its apostrophe doubled, so
  // splitting the address on saving has to undo both.
  const std::pair<Record, WStrView> kCases[] = {
      {range(u"Data"), u"Data!AA1:AAA20"},
      {range(u"Bob's gone!"), u"'Bob''s gone!'!AA1:AAA20"},
      {Record{BrtBeginPCDSRange, Hex("0100 02")}.Text(u"Data").Text(u"Local"), u"Data!Local"},
      {Record{BrtBeginPCDSRange, Hex("0100 00")}.Text(u"#REF!"), u"#REF!"},
      // With every bit that no member says set, in both words of flags.
      {Record{BrtBeginPCDSRange, Hex("ff5a fc")}.Text(u"#REF!"), u"#REF!"},
      {Record{BrtBeginPCDSRange, Hex("0000 02")}.Text(u"S").Rfx(0, 0xFFFFF, 0, 0),
       u"S!A1:A1048576"},
  };
  for (const auto& [record, address] : kCases) {
    const auto book = ExpectKept({.source = Nest(record, {}, BrtEndPCDSRange)});
    // ExpectKept has by now checked the way back, from this address to the same pieces.
    EXPECT_EQ(std::get<PivotWorksheetSource>(CacheOf(*book).source).address, address);
  }
}

TEST(PivotCache, SourceInAnotherWorkbookKeepsItsRelationship) {
  const std::string type =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLinkPath";
  const auto record =
      Record{BrtBeginPCDSRange, Hex("0100 03")}.Text(u"S").Text(u"rId2").Text(u"Sales");
  // The first target is absolute. The second is relative and escaped: %20 becomes a space, the
  // apostrophe is doubled within the quotes, and the brackets of the file name stay beside those
  // that enclose it.
  const std::pair<std::string, std::string> kCases[] = {
      {R"(file:///C:\d\b.xlsb)", R"('C:\d\[b.xlsb]S'!Sales)"},
      {"data/Bob's%20[1].xlsb", R"(\data\[Bob''s [1].xlsb]S'!Sales)"},
  };
  for (const auto& [target, address] : kCases) {
    auto package = MakePivotPackage({.source = Nest(record, {}, BrtEndPCDSRange)});
    package.Relate(kCachePart, {"rId2", type, target, true});
    const auto book = Open(package);
    // A relative target is joined to a folder that the test does not fix, so only the end of the
    // address is compared.
    EXPECT_THAT(ToUtf8(std::get<PivotWorksheetSource>(CacheOf(*book).source).address),
                testing::EndsWith(address));

    const auto saved = Save(*book);
    // The record names its relationship by id, so the id must be kept along with the target, and
    // the target in its first spelling with %20 and not a space.
    EXPECT_EQ(FirstOf(saved.RecordsOf(kCachePart), BrtBeginPCDSRange), record);
    const auto link = saved.LinkOf(kCachePart, u"rId2");
    EXPECT_EQ(link.type, type);
    EXPECT_EQ(link.target, target);
    EXPECT_TRUE(link.external);
  }
}

TEST(PivotCache, SourceNamesItsConnectionByTheIdOfTheFile) {
  const auto connection = [](u32 id, WStrView name) {
    return Nest(Record{BrtBeginExtConnection}.Zeros(10).U32(1).U32(1).U32(id).U8(0).Text(name),
                Nest(Record{BrtBeginECDbProps}.U32(2).U8(0).Text(u"DSN=Shop"), {}, BrtEndECDbProps),
                BrtEndExtConnection);
  };
  // Saves a cache that uses the given connection id, in a workbook whose connections have the ids
  // 7 and 9, and returns only the source block.
  const auto savedSource = [&](u32 id) {
    auto package = MakePivotPackage({.source = {}, .sourceType = 1, .connectionId = id});
    package.Add(kWorkbookPart, PartKind::Connections, "xl/connections.bin",
                Nest({BrtBeginExtConnections}, connection(7, u"A") + connection(9, u"B"),
                     BrtEndExtConnections));
    return Block(Resave(package).RecordsOf(kCachePart), BrtBeginPCDSource, BrtEndPCDSource);
  };
  // Id 9 belongs to the second connection, and the file must name 9 again, not its position.
  EXPECT_EQ(savedSource(9), Nest(Record{BrtBeginPCDSource}.U32(1).U32(9), {}, BrtEndPCDSource));
  // No connection has id 2, though there are two of them. The source is then saved as a worksheet
  // source, with type and id zero, whose name is the error #NAME?.
  EXPECT_EQ(savedSource(2), Nest(Record{BrtBeginPCDSource}.Zeros(8),
                                 Nest(Record{BrtBeginPCDSRange, Hex("010000")}.Text(u"#NAME?"), {},
                                      BrtEndPCDSRange),
                                 BrtEndPCDSource));
}

TEST(PivotCache, KeepsAConsolidation) {
  const auto pageItem = [](WStrView name) {
    return Nest(Record{BrtBeginPCDSCPItem}.Text(name), {}, BrtEndPCDSCPItem);
  };
  // The four numbers are the set's item on each of up to four pages, with -1 for none. This
  // consolidation has one page, so only the first is used, and set(1) belongs to Q2.
  const auto set = [](i32 item) {
    return Record{BrtBeginPCDSCSet}.I32(item).I32(-1).I32(-1).I32(-1);
  };
  const auto pages = Nest(
      Record{BrtBeginPCDSCPages}.U32(1),
      Nest(Record{BrtBeginPCDSCPage}.U32(2), pageItem(u"Q1") + pageItem(u"Q2"), BrtEndPCDSCPage),
      BrtEndPCDSCPages);
  // One set is a range on a sheet and the other a defined name with every spare flag bit set, so
  // both forms have to return unchanged.
  const auto sets =
      Nest(Record{BrtBeginPCDSCSets}.U32(2),
           Nest(set(1).Raw("0000 02").Text(u"A").Rfx(0, 3, 0, 1), {}, BrtEndPCDSCSet) +
               Nest(set(-1).Raw("ff5a fc").Text(u"More"), {}, BrtEndPCDSCSet),
           BrtEndPCDSCSets);
  const auto book =
      ExpectKept({.source = Nest({BrtBeginPCDSConsol, Hex("0100")}, pages + sets, BrtEndPCDSConsol),
                  .sourceType = 2});

  const auto& source = std::get<PivotConsolidationSource>(CacheOf(*book).source);
  EXPECT_THAT(source.pages, ElementsAre(ElementsAre(u"Q1", u"Q2")));
  EXPECT_EQ(source.sets.at(0).data.address, u"A!A1:B4");
}

TEST(PivotCache, CacheOfACubeIsLeftOutWithItsTables) {
  // The empty list of hierarchies is enough to mark the cache as one of a cube.
  const auto saved = Resave(MakePivotPackage(
      {.afterFields = Nest(Record{BrtBeginPCDHierarchies}.U32(0), {}, BrtEndPCDHierarchies)}));
  EXPECT_THAT(saved.Related(kWorkbookPart, PartKind::PivotCacheDefinition), IsEmpty());
  EXPECT_THAT(saved.Related(kSheetPart, PartKind::PivotTable), IsEmpty());
  // The workbook's list of caches has to go as well, or it would name a part that is no longer
  // there.
  EXPECT_THAT(AllOf(saved.RecordsOf(kWorkbookPart), BrtBeginPivotCacheIDs), IsEmpty());
}

// Its first record says what the cache is, and how many rows its other part holds.
TEST(PivotCache, DefinitionWithoutItsFirstRecordFailsTheOpen) {
  auto package = MakePivotPackage();
  auto records = package.RecordsOf(kCachePart);
  const auto begin = std::ranges::find(records, BrtBeginPivotCacheDef, &Record::type);
  // Stops the test here, since the next step would write through the end iterator.
  ASSERT_NE(begin, records.end());
  // Only the type changes, so the record keeps its place and body but no longer begins a
  // definition.
  begin->type = BrtBeginPCDField;
  package.Set(kCachePart, records);
  EXPECT_EQ(ResultOf([&] { Open(package); }), kDamagedPart);
}

TEST(PivotCache, PartWithoutItsEndFailsTheOpen) {
  // The parts are cut one at a time in a fresh package, so each failure can come only from the
  // part named in the message.
  for (const auto& part : {kCachePart, kCacheRecordsPart, kPivotTablePart}) {
    auto package = MakePivotPackage();
    auto records = package.RecordsOf(part);
    // The last record is the one that ends the part; everything before it stays whole.
    records.pop_back();
    package.Set(part, records);
    EXPECT_EQ(ResultOf([&] { Open(package); }), kDamagedPart) << part;
  }
}

}  // namespace
}  // namespace test
