/*
 * Round-trip tests of pivot tables: records made by hand go into a package, the package is opened
 * into a host::Book and saved, and the saved records are compared with what went in. The usual way
 * is ExpectKept, which checks that a block comes back byte for byte and returns the table as the
 * host has it, so that a test can look at its members too. Bits that the host has no member for
 * show only in that comparison. Other tests expect a difference, where the save drops, corrects or
 * works out something from the rest of the table.
 */
#include <cstring>

#include <gmock/gmock.h>

#include "filter/pivot/saved_pivots.h"
#include "sdk/pivot_tables.h"
#include "sdk/results.h"
#include "tests/support/pivot_fixture.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The book has to outlive the reference, and must have kept a table: one without a name or a known
// cache is left out on the way in.
const PivotTable& TableOf(const host::Book& book) {
  return book.Sheet(0).Get<IPivotTables>().All()[0];
}

Records SavedTable(const PivotFixture& fixture) {
  return Resave(MakePivotPackage(fixture)).RecordsOf(kPivotTablePart);
}

/// Expects a block of a table to be saved as it is, and returns the table as the host has it.
PivotTable ExpectKept(const Records& block) {
  // The block's first and last records mark where to cut the saved part, so two lists given
  // together are also checked for their order and for nothing coming between them.
  const auto book = Open(MakePivotPackage({.table = block}));
  const auto saved = Save(*book).RecordsOf(kPivotTablePart);
  EXPECT_EQ(Block(saved, block.front().type, block.back().type), block);
  return TableOf(*book);
}

// The product is the body of the record that opens the block. It matters: the same record inside
// is honoured under one product and ignored under another.
Records Future(const Records& inside, std::string_view product = "020e0000") {
  return Nest({BrtFRTBegin, Hex(product)}, inside, BrtFRTEnd);
}

Records Item(const Record& item) { return Nest(item, {}, BrtEndSXVI); }

// Adds the end record of each field itself, so a caller gives a field's begin record and what
// belongs inside it, without the end.
Records Fields(const std::vector<Records>& fields) {
  Records inside;
  for (const auto& field : fields) inside = inside + field + Records{{BrtEndSXVD}};
  return Nest(Record{BrtBeginSXVDs}.U32(fields.size()), inside, BrtEndSXVDs);
}

// The count in the head is that of items alone; repeated stands beside it and is not added in.
Records Line(u16 repeated, u16 type, const std::vector<u32>& items) {
  Record list{BrtBeginISXVIs};
  for (const auto item : items) list.U32(item);
  return Nest(Record{BrtBeginSXLI}.U16(repeated).U16(type).U32(items.size()).U32(0),
              Nest(list, {}, BrtEndISXVIs), BrtEndSXLI);
}

// The byte 1 before the name says that a name follows; without that bit the text would have to go.
Record DataField(u32 summary, u32 showAs, u32 baseItem) {
  return Record{BrtBeginSXDI}
      .U32(0)
      .U32(summary)
      .U32(showAs)
      .U32(0)
      .U32(baseItem)
      .U32(0)
      .U8(1)
      .Text(u"Sum");
}

/// The third item of the data fields, in the row of the grand total.
Records AreaWithReference() {
  // In little-endian order feffffff is -2, the field that the host knows as kPivotDataField, and
  // 01000000 counts the one item below. Items count from zero, so 2 is the third.
  const auto reference =
      Nest({BrtBeginPRFilter, Hex("feffffff 01000000 0301 01")},
           Nest(Record{BrtBeginPRFItem}.U32(2), {}, BrtEndPRFItem), BrtEndPRFilter);
  // The rectangle at the end is there because c5 has the bit 0x40; a rule without that bit ends
  // before it.
  return Nest(Record{BrtBeginPRule, Hex("01000000 01 c5 1100")}.Rfx(255, 255, 0, 1),
              Nest(Record{BrtBeginPRFilters}.U32(1), reference, BrtEndPRFilters), BrtEndPRule);
}

TEST(PivotTable, KeepsOptionsTextsAndTheFlagsItHasNoMemberFor) {
  const auto view = [](std::string_view content) {
    return Record{BrtBeginSXView, Hex("0648b0ff")}
        .Raw(content)
        .Raw("005c0000 01020705 00000000 00100000 09000000 00000000")
        .Text(u"Pivot")
        .Text(u"data")
        .Text(u"grand")
        .Text(u"error")
        .Text(u"empty")
        .Text(u"page fields")
        .Text(u"table")
        .Text(u"vacated")
        .Text(u"tag")
        .Text(u"columns")
        .Text(u"rows");
  };
  // The second has the wizard and the field list turned off, which locks the table.
  for (const auto content : {"5c9aff60", "0c9aff60"}) {
    const auto book = Open(MakePivotPackage({.view = view(content)}));

    // The two contents differ only in their first byte, 5c and 0c, and none of the members checked
    // here depends on it. What the byte says is checked by the comparison of the whole record.
    const auto& options = TableOf(*book).options;
    EXPECT_EQ(options.rowHeaderCaption, u"rows");
    EXPECT_EQ(options.errorText, u"error");
    EXPECT_EQ(options.tag, u"tag");
    EXPECT_EQ(options.vacatedStyle, u"vacated");
    EXPECT_EQ(options.compactIndent, 0);
    EXPECT_TRUE(options.dataOnRows && options.mergeLabels && options.gridDropZones);
    EXPECT_FALSE(options.showHeaders || options.rowGrandTotals || options.sortByCustomLists);
    EXPECT_EQ(Save(*book).RecordsOf(kPivotTablePart)[0], view(content));
  }
}

TEST(PivotTable, KeepsTextsThatTheFileGaveAsEmpty) {
  const auto view = [](std::string_view content, std::string_view layout, size_t emptyTexts) {
    auto record = Record{BrtBeginSXView, Hex("0648b0ff")}
                      .Raw(content)
                      .Raw(layout)
                      .Raw("01020705 00000000 00100000 09000000 00000000")
                      .Text(u"Pivot")
                      .Text(u"data");
    // The flags in content and layout have to announce as many texts as are added here, or the
    // record does not read.
    for (size_t i = 0; i < emptyTexts; ++i) record.Text(u"");
    return record;
  };
  // Blanks for errors and for empty cells, and a grand total without a caption; then a caption
  // of the row headers alone.
  for (const auto& record : {view("5c9a1b20", "00500000", 3), view("5c9a0b20", "c0540000", 1)}) {
    const auto book = Open(MakePivotPackage({.view = record}));
    const auto& options = TableOf(*book).options;
    EXPECT_EQ(options.dataCaption, u"data");
    // In the host a text given as empty looks the same as one not given. Only the record below
    // shows that the difference survives.
    EXPECT_TRUE(options.errorText.empty() && options.rowHeaderCaption.empty());
    EXPECT_EQ(Save(*book).RecordsOf(kPivotTablePart)[0], record);
  }
}

TEST(PivotTable, KeepsItsPlaceOnTheSheetAsTheFileGaveIt) {
  // The rows of the header, of the first values and the column of the first values, on the sheet;
  // then the page fields' rows and columns.
  const auto location =
      Nest(Record{BrtBeginSXLocation}.Rfx(2, 10, 0, 3).U32(3).U32(5).U32(1).U32(2).U32(1), {},
           BrtEndSXLocation);
  const auto table = ExpectKept(location);
  // The file counts from the top of the sheet and the host from the top of the table, which starts
  // at row 2: the first values at row 5 become 5 - 2 = 3.
  EXPECT_EQ(table.location.firstDataRow, 3);
  EXPECT_EQ(table.location.pageFieldRows, 2);
}

TEST(PivotTable, IsRelatedToItsCacheWhichTheWorkbookLists) {
  const auto saved = Resave(MakePivotPackage());
  EXPECT_THAT(saved.Related(kPivotTablePart, PartKind::PivotCacheDefinition),
              ElementsAre(kCachePart));
  const auto entry = FirstOf(saved.RecordsOf(kWorkbookPart), BrtBeginPivotCacheID);
  // The body is the cache id in four bytes, the length of the text in four, then its UTF-16
  // characters, so the text starts at byte 8. The low byte of the length will do for a
  // relationship id. Building the record again from both shows that it holds nothing more.
  const WStr id(reinterpret_cast<const char16_t*>(&entry.body[8]), entry.body[4]);
  EXPECT_EQ(entry, Record{BrtBeginPivotCacheID}.U32(0).Text(id));
  EXPECT_EQ(saved.LinkOf(kWorkbookPart, id).target, kCachePart);
}

TEST(PivotTable, KeepsTheIdsThatItsCacheHadInTheFile) {
  const auto saved = Resave(
      MakePivotPackage({.extensionId = 9, .view = TableView(u"Pivot", 42), .firstCacheId = 42}));
  // Copied out instead of read through a pointer, since an offset such as 5 is not aligned for a
  // u32.
  const auto u32At = [](const Record& record, size_t offset) {
    u32 value = 0;
    std::memcpy(&value, &record.body.at(offset), sizeof value);
    return value;
  };
  EXPECT_EQ(u32At(FirstOf(saved.RecordsOf(kWorkbookPart), BrtBeginPivotCacheID), 0), 42);
  // In the view the cache id comes after seven numbers of four bytes: 7 * 4 = 28.
  EXPECT_EQ(u32At(FirstOf(saved.RecordsOf(kPivotTablePart), BrtBeginSXView), 28), 42);
  EXPECT_EQ(u32At(FirstOf(saved.RecordsOf(kCachePart), BrtBeginPCD14), 5), 9);
}

TEST(PivotTable, KeepsTheUidsOfItselfItsFiltersAndItsCache) {
  const auto uid = [](std::string_view hex) {
    return Nest({BrtACBegin, Hex("0100 00100080")}, {{BrtUid, Hex(hex)}}, BrtACEnd);
  };
  // The uid of a filter stands before the filter's own record here. Each uid block is three
  // records long, which is why the checks below take three from the front of a part and three
  // before the filter.
  const auto filter =
      uid("0102030405060708090a0b0c0d0e0f10") +
      Nest({BrtBeginSXFILTER,
            Hex("00000000 ffffffff 01000000 00000000 01000000 00000000 ffffffff 0000")},
           {}, BrtEndSXFilter);
  const auto ofCache = uid("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
  const auto ofTable = uid("b0b1b2b3b4b5b6b7b8b9babbbcbdbebf");
  const auto saved = Resave(
      MakePivotPackage({.beforeDefinition = ofCache, .beforeView = ofTable, .table = filter}));

  const auto cache = saved.RecordsOf(kCachePart);
  EXPECT_EQ(Records(cache.begin(), cache.begin() + 3), ofCache);
  const auto table = saved.RecordsOf(kPivotTablePart);
  EXPECT_EQ(Records(table.begin(), table.begin() + 3), ofTable);
  const auto start = std::ranges::find(table, Record{BrtBeginSXFILTER}.type, &Record::type);
  ASSERT_GE(start - table.begin(), 3);
  EXPECT_EQ(Records(start - 3, start), Records(filter.begin(), filter.begin() + 3));
}

TEST(PivotTable, WithoutANameOrAKnownCacheIsLeftOut) {
  for (const auto& view : {TableView(u""), TableView(u"Pivot", 7)}) {
    const auto saved = Resave(MakePivotPackage({.view = view}));
    EXPECT_THAT(saved.Related(kSheetPart, PartKind::PivotTable), IsEmpty());
    // The cache goes with its table: once no table uses it, the workbook no longer relates to it.
    EXPECT_THAT(saved.Related(kWorkbookPart, PartKind::PivotCacheDefinition), IsEmpty());
  }
}

TEST(PivotTable, KeepsAFieldWithItemsSubtotalsAndSorting) {
  // Four items are read, but the host gets two: those of type 00 are items of the field, while 02
  // and 0c are lines for its subtotals. These become bits in subtotals.summaries, and the save
  // makes their records again from the bits.
  const auto items = Nest(Record{BrtBeginSXVIs}.U32(4),
                          Item(Record{BrtBeginSXVI, Hex("00 1100 01000000")}.Text(u"Down south")) +
                              Item({BrtBeginSXVI, Hex("00 0a00 00000000")}) +
                              Item({BrtBeginSXVI, Hex("02 0000 ffffffff")}) +
                              Item({BrtBeginSXVI, Hex("0c 0000 ffffffff")}),
                          BrtEndSXVIs);
  const auto table =
      ExpectKept(Fields({Records{TableField(0x20080200, 0x001818BF, 14).Text(u"Area")} + items +
                         Nest({BrtBeginAutoSortScope}, AreaWithReference(), BrtEndAutoSortScope) +
                         Future({{BrtSXVD14, Hex("00000000 01000000 00000000")}})}));

  const auto& field = table.fields.at(0);
  EXPECT_EQ(field.sortOrder, PivotSortOrder::Descending);
  EXPECT_TRUE(field.subtotals.summaries[static_cast<size_t>(PivotSummary::VarP)]);
  ASSERT_EQ(field.items.size(), 2);
  EXPECT_TRUE(field.items[0].hidden && field.items[1].collapsed && field.items[1].missing);
  // The reference comes from AreaWithReference, whose field is -2.
  EXPECT_EQ(field.sortScope->references.at(0).field, kPivotDataField);
}

TEST(PivotTable, AnEndRecordGivenTwiceTakesNoFieldOfItsOwn) {
  // Fields and Nest add an end record after the one given here, so both the field and the data
  // field are closed twice. The second end must not add an empty entry, or the lists would no
  // longer agree with their counts of one.
  const auto book = Open(MakePivotPackage(
      {.table =
           Fields({Records{TableField(), {BrtEndSXVD}}}) +
           Nest(Record{BrtBeginSXDIs}.U32(1),
                Nest(DataField(0, 0, 0), {}, BrtEndSXDI) + Records{{BrtEndSXDI}}, BrtEndSXDIs)}));
  EXPECT_EQ(TableOf(*book).fields.size(), 1);
  EXPECT_EQ(TableOf(*book).dataFields.size(), 1);
  const auto saved = Save(*book).RecordsOf(kPivotTablePart);
  EXPECT_EQ(AllOf(saved, BrtBeginSXVD).size(), 1);
  EXPECT_EQ(AllOf(saved, BrtBeginSXDI).size(), 1);
}

TEST(PivotTable, FieldKeepsItsAutomaticSubtotalBesideSubtotalsOfItsOwn) {
  // The automatic subtotal, sum and count are flagged; the items are those of sum and count.
  const auto items = Nest(Record{BrtBeginSXVIs}.U32(3),
                          Item({BrtBeginSXVI, Hex("00 0000 00000000")}) +
                              Item({BrtBeginSXVI, Hex("02 0000 ffffffff")}) +
                              Item({BrtBeginSXVI, Hex("08 0000 ffffffff")}),
                          BrtEndSXVIs);
  const auto table = ExpectKept(Fields({Records{TableField(0x10008300)} + items}));
  const auto& subtotals = table.fields.at(0).subtotals;
  EXPECT_TRUE(subtotals.automatic);
  // A subtotal's bit is the type of its item less two: 02 gives bit 0 and 08 gives bit 6, together
  // 1 + 64 = 0x41. The automatic subtotal is a member of its own and has no bit here.
  EXPECT_EQ(subtotals.summaries.to_ulong(), 0x41);
}

TEST(PivotTable, ItemKeepsTheFlagsItHasNoMemberFor) {
  const auto items = Nest(
      Record{BrtBeginSXVIs}.U32(2),
      Item({BrtBeginSXVI, Hex("00 21e0 00000000")}) + Item({BrtBeginSXVI, Hex("01 0000 ffffffff")}),
      BrtEndSXVIs);
  const auto table = ExpectKept(Fields({Records{TableField()} + items}));
  // Of the flags 21 e0 this test reads just one in the host; that the others stay is checked by
  // ExpectKept.
  EXPECT_TRUE(table.fields.at(0).items.at(0).hidden);
}

TEST(PivotTable, FieldKeepsWhereItMayBeDraggedAndItsAutomaticShow) {
  // Locked on every axis, sorted by hand after an ascending sort, and showing its top ten items
  // by the first data field.
  const auto table = ExpectKept(Fields(
      {Records{Record{BrtBeginSXVD}.U32(0x10000100).U32(0).U32(0x0000A100).U32(10).I32(0)}}));
  // The host says only that the order is manual. That the field was sorted ascending before is in
  // the flags, which the comparison has already covered.
  const auto& field = table.fields.at(0);
  EXPECT_EQ(field.sortOrder, PivotSortOrder::Manual);
  EXPECT_EQ(field.autoShowCount, 10);
  EXPECT_EQ(field.autoShowDataField, 0);
}

TEST(PivotTable, AreaIsSavedInTheFormsThatTheFormatAllows) {
  const auto sortedBy = [](const Record& rule, const Records& references = {}) {
    return Nest({BrtBeginAutoSortScope}, Nest(rule, references, BrtEndPRule), BrtEndAutoSortScope);
  };
  // What is read and what the save must make of it. Where the offset is dropped, the bit 0x40 that
  // announces it has to go too, so 41 becomes 01; left set, it would make a reader expect a
  // rectangle that is not there.
  const struct {
    Record read;
    Record saved;
  } kCases[] = {
      // A rule of the values alone stays one.
      {{BrtBeginPRule, Hex("ffffffff 02 01 0000")}, {BrtBeginPRule, Hex("ffffffff 02 01 0000")}},
      // Labels only, when the rule says labels and data.
      {{BrtBeginPRule, Hex("ffffffff 01 03 0000")}, {BrtBeginPRule, Hex("ffffffff 01 02 0000")}},
      // An offset that starts past column 255 cannot be stored.
      {Record{BrtBeginPRule, Hex("ffffffff 01 41 0000")}.Rfx(0, 1, 300, 301),
       {BrtBeginPRule, Hex("ffffffff 01 01 0000")}},
      // Rows in reverse are put in order.
      {Record{BrtBeginPRule, Hex("ffffffff 01 41 0000")}.Rfx(3, 1, 255, 255),
       Record{BrtBeginPRule, Hex("ffffffff 01 41 0000")}.Rfx(1, 3, 255, 255)},
      // Bits that no member says stay as they are.
      {{BrtBeginPRule, Hex("ffffffff 02 01 00f0")}, {BrtBeginPRule, Hex("ffffffff 02 01 00f0")}},
  };
  for (const auto& [read, saved] : kCases) {
    const auto field = [&](const Record& rule) {
      return Fields({Records{TableField(0x20080200, 0x001818BF).Text(u"Area")} + sortedBy(rule)});
    };
    EXPECT_EQ(Block(SavedTable({.table = field(read)}), BrtBeginAutoSortScope, BrtEndAutoSortScope),
              sortedBy(saved))
        << ToHex(read.body);
  }
  // So do those of a reference, in its flags and in the byte after them.
  const auto references =
      Nest(Record{BrtBeginPRFilters}.U32(1),
           Nest({BrtBeginPRFilter, Hex("00000000 00000000 01e0 fe")}, {}, BrtEndPRFilter),
           BrtEndPRFilters);
  // The reference has e0 in its flags and fe in the byte after them, and the scope is expected
  // back unchanged.
  const auto scope = sortedBy({BrtBeginPRule, Hex("ffffffff 01 01 0000")}, references);
  const auto field = Fields({Records{TableField(0x20080200, 0x001818BF).Text(u"Area")} + scope});
  EXPECT_EQ(Block(SavedTable({.table = field}), BrtBeginAutoSortScope, BrtEndAutoSortScope), scope);
}

TEST(PivotTable, FieldsLearnTheirAxesAndFiltersFromTheRestOfTheTable) {
  const auto topFilter =
      Nest({BrtBeginSXFILTER,
            Hex("00000000 ffffffff 01000000 ffffffff 01000000 00000000 ffffffff 0000")},
           {}, BrtEndSXFilter);
  auto calculated = CacheField(u"Calculated", 0x100, {});
  calculated[0].Formula("1d01");
  // The second has the bits after its axes set, which no member says.
  auto fields = std::vector<Records>(4, {TableField()});
  fields[1] = {TableField(0x100001F0)};
  const auto saved = SavedTable(
      {.fields = {TextField(u"A", {}), TextField(u"B", {}), TextField(u"C", {}), calculated},
       .table = Fields(fields) +
                Records{Record{BrtBeginISXVDRws}.U32(2).U32(0).I32(-2),
                        Record{BrtBeginISXVDCols}.U32(0xFFFFFFFF).U32(1).U32(99),
                        {BrtBeginSXPI, Hex("02000000 ffffffff ffffffff 00")}} +
                Nest(DataField(0, 0, 0), {}, BrtEndSXDI) + topFilter});

  // Where the user may drag a field stays as the file says, also for the calculated one.
  EXPECT_THAT(AllOf(saved, BrtBeginSXVD),
              ElementsAre(TableField(0x10000109, 0x0006015F), TableField(0x100001F2),
                          TableField(0x10000104), TableField(0x10000100)));
  // The item is not kept as read: ffffffff for no item is saved as fe001000.
  EXPECT_EQ(FirstOf(saved, BrtBeginSXPI).body, Hex("02000000 fe001000 ffffffff 00"));
}

TEST(PivotTable, KeepsEveryKindOfLine) {
  // The last has a flag after its type that no member says.
  const auto table = ExpectKept(Nest(Record{BrtBeginSXLIRws}.U32(6),
                                     Line(0, 0, {1, 0}) + Line(1, 1, {1}) + Line(0, 4, {1}) +
                                         Line(1, 14, {1}) + Line(0, 13, {0}) + Line(0, 0x400D, {0}),
                                     BrtEndSXLIRws));
  EXPECT_EQ(table.rows.lines.at(2).summary, PivotSummary::Average);
  EXPECT_EQ(table.rows.lines.at(3).kind, PivotLineKind::Blank);
}

TEST(PivotTable, AxisWithoutFieldsGetsOneLine) {
  // The rows have a field but no lines were read, so none are saved. The columns have no field,
  // and still need a line: twelve zero bytes, which is the head that Line writes, and no list of
  // items.
  const auto saved = SavedTable({.table = {Record{BrtBeginISXVDRws}.U32(1).U32(0)}});
  EXPECT_THAT(AllOf(saved, BrtBeginSXLIRws), IsEmpty());
  EXPECT_EQ(Block(saved, BrtBeginSXLICols, BrtEndSXLICols),
            Nest(Record{BrtBeginSXLICols}.U32(1),
                 Nest(Record{BrtBeginSXLI}.Zeros(12), {}, BrtEndSXLI), BrtEndSXLICols));
}

TEST(PivotTable, KeepsDataFieldsWithTheirExtensions) {
  const auto rank = Future({{BrtSXDI14, Hex("00000000 0d000000 ffffffff 00")}});
  const auto distinct = Future({{BrtSuiteDataField, Hex("01")}}, "0f50ff01");
  // The plain record comes first and the extension overrides it: the second field shows its values
  // as they are until 0d in its extension makes it a rank, and the third is a sum until its
  // extension makes it a distinct count. The first has no extension; its base item 0x1000FD means
  // the next one.
  const auto table = ExpectKept(Nest(Record{BrtBeginSXDIs}.U32(3),
                                     Nest(DataField(2, 1, 0x1000FD), {}, BrtEndSXDI) +
                                         Nest(DataField(0, 0, 3), rank, BrtEndSXDI) +
                                         Nest(DataField(0, 7, 0), distinct, BrtEndSXDI),
                                     BrtEndSXDIs));
  EXPECT_EQ(table.dataFields.at(0).baseItemKind, PivotBaseItem::Next);
  EXPECT_EQ(table.dataFields.at(1).showAs, PivotShowAs::RankAscending);
  EXPECT_EQ(table.dataFields.at(2).summary, PivotSummary::DistinctCount);
}

// The fields of a real "Sum of Score", whose byte that says a name follows has spare bits set.
TEST(PivotTable, DataFieldKeepsTheBitsBesideWhetherANameFollows) {
  const auto fields = Hex("02000000 00000000 00000000 00000000 00000000 00000000");
  // Only the lowest bit counts: 0x11 has it, so a name follows, and 0x80 does not, so the record
  // ends there. The other bits must come back as they were.
  const std::pair<Record, WStrView> kCases[] = {
      {Record{BrtBeginSXDI, fields}.U8(0x11).Text(u"Sum of Score"), u"Sum of Score"},
      {Record{BrtBeginSXDI, fields}.U8(0x80), u""},
  };
  for (const auto& [record, name] : kCases) {
    const auto table =
        ExpectKept(Nest(Record{BrtBeginSXDIs}.U32(1), Nest(record, {}, BrtEndSXDI), BrtEndSXDIs));
    EXPECT_EQ(table.dataFields.at(0).name, name) << record;
  }
}

TEST(PivotTable, ExtensionsOfFieldsAndDataFieldsKeepWhatTheModelDoesNotSay) {
  // The returned tables are not looked at, as the host has no members for these numbers; the
  // comparison inside ExpectKept is the whole test.
  ExpectKept(
      Fields({Records{TableField()} + Future({{BrtSXVD14, Hex("00000000 06000000 05000000")}})}));
  const auto extension = Future({{BrtSXDI14, Hex("00000000 00000000 02000000 01")}});
  ExpectKept(Nest(Record{BrtBeginSXDIs}.U32(1), Nest(DataField(0, 0, 0), extension, BrtEndSXDI),
                  BrtEndSXDIs));
}

TEST(PivotTable, ExtensionsThatSayNothingOfADataFieldLeaveItAlone) {
  // The first record has ffffffff and 00 where the extension kept in the test above has 02000000
  // and 01. The second is the one that makes a distinct count under the product 0f50ff01, but
  // under this product it must not. So the summary 2 and the 7 stay, and no extension is saved.
  const auto others =
      Future({{BrtSXDI14, Hex("00000000 00000000 ffffffff 00")}, {BrtSuiteDataField, Hex("01")}});
  const auto saved = SavedTable({.table = Nest(DataField(2, 7, 0), others, BrtEndSXDI)});
  EXPECT_EQ(Block(saved, BrtBeginSXDI, BrtEndSXDI), Nest(DataField(2, 7, 0), {}, BrtEndSXDI));
}

TEST(PivotTable, FormatsAndNumberFormatsReachTheSavedStyles) {
  const auto format = [](u32 dxf) {
    return Nest(Record{BrtBeginSXFormat}.U16(1).U32(dxf), AreaWithReference(), BrtEndSXFormat);
  };
  const auto bold = DxfRecord({{25, "bc02"}});
  // The styles have two differential formats, 0 and 1, so format(2) points past the end of the
  // list and is left out of the saved one. The formats are given here without the list records
  // around them, which the save adds.
  const auto package = Resave(MakePivotPackage(
      {.table = Fields({{TableField(0x10000100, 0x0004015F, 200)}}) + format(1) + format(2),
       .workbook = {.styles =
                        Records{Record{BrtFmt}.U16(200).Text(u"0.0\"x\"")} +
                        Nest(Record{BrtBeginDXFs}.U32(2), {DxfRecord({}), bold}, BrtEndDXFs)}}));

  const auto saved = package.RecordsOf(kPivotTablePart);
  const auto styles = package.RecordsOf(kStylesPart);
  // The format keeps its place in the file's list, after one that nothing uses.
  EXPECT_EQ(Block(saved, BrtBeginSXFormats, BrtEndSxFormats),
            Nest(Record{BrtBeginSXFormats}.U32(1), format(1), BrtEndSxFormats));
  const auto dxfs = AllOf(styles, BrtDXF);
  ASSERT_EQ(dxfs.size(), 2u);
  // The empty format that nothing uses must stay in front. Without it the bold one would move to 0
  // while the table still says 1.
  EXPECT_EQ(dxfs[0], DxfRecord({}));
  // The property is written as its number 25 (1900), its size (0600) and its value, the size
  // counting all three: 2 + 2 + 2 bytes.
  EXPECT_THAT(ToHex(dxfs[1].body), testing::HasSubstr(ToHex(Hex("1900 0600 bc02"))));
  // The number format may get another id than the 200 it had in the file, so the id is taken from
  // the saved field, at byte 4 after its flags, and looked up in the saved styles.
  const auto id = FirstOf(saved, BrtBeginSXVD).body[4];
  EXPECT_THAT(styles, testing::Contains(Record{BrtFmt}.U16(id).Text(u"0.0\"x\"")));
}

TEST(PivotTable, FormatKeepsWhatItDoes) {
  const auto format = [](std::string_view head, u32 dxf) {
    return Nest(Record{BrtBeginSXFormat, Hex(head)}.U32(dxf), AreaWithReference(), BrtEndSXFormat);
  };
  // A blank format, and one whose second byte a later version fills.
  const auto formats = Nest(Record{BrtBeginSXFormats}.U32(2), format("0000", 0) + format("0107", 1),
                            BrtEndSxFormats);
  const auto styles =
      Nest(Record{BrtBeginDXFs}.U32(2), {DxfRecord({}), DxfRecord({{25, "bc02"}})}, BrtEndDXFs);
  // Both differential formats exist, so neither table format is dropped for want of a style.
  const auto book = Open(MakePivotPackage({.table = formats, .workbook = {.styles = styles}}));
  EXPECT_EQ(TableOf(*book).formats.at(0).action, PivotFormatAction::Blank);
  EXPECT_EQ(Block(Save(*book).RecordsOf(kPivotTablePart), BrtBeginSXFormats, BrtEndSxFormats),
            formats);
}

TEST(PivotTable, KeepsChartFormatsConditionalFormatsAndLaterRecords) {
  // A point of a series: the item of field 9 among the values of the first data field.
  const auto point = [](u32 item) {
    const auto reference = [](i32 field, u32 item) {
      return Nest(Record{BrtBeginPRFilter}.I32(field).U32(1).Raw("0100 00"),
                  Nest(Record{BrtBeginPRFItem}.U32(item), {}, BrtEndPRFItem), BrtEndPRFilter);
    };
    return Nest({BrtBeginPRule, Hex("ffffffff 02 01 0000")},
                Nest(Record{BrtBeginPRFilters}.U32(2),
                     reference(kPivotDataField, 0) + reference(9, item), BrtEndPRFilters),
                BrtEndPRule);
  };
  // The head is three numbers. The second is the format, which is why the last check finds 9, and
  // the third says whether the point stands for its series.
  const auto chartFormat = [&](std::string_view head, u32 item) {
    return Nest({BrtBeginSXCrtFormat, Hex(head)}, point(item), BrtEndSXCrtFormat);
  };
  const auto chartFormats = Nest(
      Record{BrtBeginSXCrtFormats}.U32(2),
      chartFormat("06000000 08000000 01000000", 1) + chartFormat("06000000 09000000 00000000", 2),
      BrtEndSXCrtFormats);
  // The three numbers in the head read as the scope, the type of the areas and the priority: 1 is
  // Data, 2 is Row and 3 stays 3.
  const auto conditionalFormats =
      Nest(Record{BrtBeginSXCondFmts}.U32(1),
           Nest({BrtBeginSXCondFmt, Hex("01000000 02000000 03000000")},
                Nest(Record{BrtBeginSxrules}.U32(2), point(1) + point(2), BrtEndSxRules),
                BrtEndSXCondFmt),
           BrtEndSXCondFmts);
  constexpr u16 kLaterRecord = 5000;
  constexpr u16 kEndLaterRecord = 5001;
  const auto later = Future({{kLaterRecord, Hex("010100")}, {kEndLaterRecord}}, "03110000");

  // Given together, the two lists must also come back in this order with nothing in between.
  const auto table = ExpectKept(chartFormats + conditionalFormats);
  ExpectKept(later);
  ASSERT_EQ(table.chartFormats.size(), 2);
  EXPECT_TRUE(table.chartFormats[0].series);
  EXPECT_EQ(table.chartFormats[1].format, 9);
  EXPECT_EQ(table.chartFormats[1].area.references.at(1).items, std::vector<u32>{2});
  const auto& conditional = table.conditionalFormats.at(0);
  EXPECT_EQ(conditional.scope, PivotConditionScope::Data);
  EXPECT_EQ(conditional.type, PivotConditionAreas::Row);
  EXPECT_EQ(conditional.priority, 3);
  EXPECT_EQ(conditional.areas.size(), 2);
}

// A later block is copied whole, so one that has lost its end and runs into the records of the view
// would be saved as a block that holds them, which no reader takes.
TEST(PivotTable, ALaterBlockThatRunsIntoTheViewFailsTheOpen) {
  constexpr u16 kLaterRecord = 5000;
  // In the first block a record of the view stands before the end. In the second, the block opens
  // twice and closes once, so it would go on into what follows. Either fails the open as a whole;
  // the block is not just left out.
  const Records cases[] = {
      Future({{kLaterRecord, Hex("010100")}, {BrtBeginSXVI}}, "03110000"),
      Records{{BrtFRTBegin, Hex("03110000")}, {kLaterRecord, Hex("010100")}} +
          Future({{kLaterRecord}}, "03110000"),
  };
  for (const auto& block : cases) {
    EXPECT_EQ(ResultOf([&] { Open(MakePivotPackage({.table = block})); }), kDamagedPart);
  }
}

TEST(PivotTable, ValuesRowIsHiddenOnlyByTheExtension) {
  // Nine zero bytes and three absent texts: the zeros in the flags hide the row. In the test below
  // the flags are 13 and the row is shown, and a table that has no extension is saved without one.
  const auto hidden = Future(
      Nest(Record{BrtBeginSXView14}.Zeros(9).NoText().NoText().NoText(), {}, BrtEndSXView14));
  EXPECT_FALSE(ExpectKept(hidden).options.showValuesRow);
  EXPECT_THAT(AllOf(SavedTable({}), BrtBeginSXView14), IsEmpty());
}

TEST(PivotTable, ExtensionKeepsTheAlternativeTextAndWhatItDoesNotSay) {
  const auto extension = Future(Nest(Record{BrtBeginSXView14, Hex("00000000 13 01020304")}
                                         .Text(u"Sales")
                                         .Text(u"By region")
                                         .NoText(),
                                     {}, BrtEndSXView14));
  // The 01020304 after the flags and the absent third text have no check of their own here;
  // ExpectKept covers both.
  const auto table = ExpectKept(extension);
  EXPECT_TRUE(table.options.showValuesRow);
  EXPECT_EQ(table.options.altTextSummary, u"By region");
}

TEST(PivotTable, SelectionStaysWithItsTableAndGoesWithIt) {
  // Its flags, and the lines that were clicked, as a file has them.
  const auto selection = Nest(Record{BrtBeginSxSelect, Hex("00000000 4a 01")}
                                  .U32(1)
                                  .U32(0)
                                  .U32(0)
                                  .U32(3)
                                  .U32(4)
                                  .U32(1)
                                  .U32(3)
                                  .U32(0)
                                  .U16(2)
                                  .Text(u"rId1"),
                              AreaWithReference(), BrtEndSxSelect);
  const Record view{BrtBeginWsView,
                    Hex("dc03 00000000 00000000 00000000 40000000 6400 0000 0000 0000 00000000")};
  PivotFixture fixture{.workbook = {.sheets = {{.before = Nest({BrtBeginWsViews},
                                                               Nest(view, selection, BrtEndWsView),
                                                               BrtEndWsViews)}}}};

  const auto book = Open(MakePivotPackage(fixture));
  // The cell comes from the numbers 4 and 1 in the middle of the record, its row before its
  // column.
  EXPECT_EQ(book->Sheet(0).Get<IPivotTables>().Selection().value().activeCell, (CellAddress{4, 1}));
  const auto saved = Save(*book);
  EXPECT_EQ(Block(saved.RecordsOf(kSheetPart), BrtBeginSxSelect, BrtEndSxSelect), selection);
  // The selection names its table by a relationship of the sheet, so the id saved with it must
  // still lead to the table's part.
  EXPECT_EQ(saved.LinkOf(kSheetPart, u"rId1").target, kPivotTablePart);

  // A table without a name is left out, and a selection that stayed behind would name a
  // relationship that no longer exists.
  fixture.view = TableView(u"");
  EXPECT_THAT(AllOf(Resave(MakePivotPackage(fixture)).RecordsOf(kSheetPart), BrtBeginSxSelect),
              IsEmpty());
}

TEST(PivotTable, ChartFindsItsSourceWhateverTheFileIsCalled) {
  // The sheet's name has an exclamation mark of its own, so the source has to be split at the last
  // one: at the first, the sheet would be "Wow". The file name in brackets is not compared with
  // anything.
  const auto book = Open(MakePivotPackage({.workbook = {.sheets = {{.name = u"Wow! 1"}}}}));
  EXPECT_TRUE(xlsb::IsPivotSourceSaved(*book, u"[Old name.xlsx]Wow! 1!Pivot"));
  EXPECT_FALSE(xlsb::IsPivotSourceSaved(*book, u"[Old name.xlsx]Wow! 1!Other"));
  // A source with no closing bracket and no sheet is simply not found; it must not throw.
  EXPECT_FALSE(xlsb::IsPivotSourceSaved(*book, u"[Pivot"));
}

}  // namespace
}  // namespace test
