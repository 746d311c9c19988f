/*
 * Feeds hand-made filter and sort records through a load and a save and checks what comes back,
 * byte for byte where the data should be kept. Small helpers build the records from the inside
 * out: conditions go into criteria, criteria into a column, and columns into a filter over rows 0
 * to 9 and columns 3 to 5. Resaved runs the whole trip for the content of a filter, while tests
 * that look at the host's model or change it open a book and save it themselves. Colours also
 * involve the styles part, since a filter or a sort names them by the index of a format.
 */
#include <gmock/gmock.h>

#include "sdk/auto_filter.h"
#include "tests/support/round_trip.h"
#include "tests/support/styles_fixture.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

constexpr u32 kEqual = 2;
// One character more than the 255 that the cases below still keep in a plain record. Longer text
// needs the records whose names end in 14.
const WStr kLong(256, u'x');

// The filter spans three columns, so the indexes 0 to 2 are its own and 3 is the first one
// outside.
Records FilterOf(const Records& content) {
  return Records{Record{BrtBeginAFilter}.Rfx(0, 9, 3, 5)} + content + Records{{BrtEndAFilter}};
}

// The index counts from the left edge of the filter, not of the sheet: the default of 1 is column
// 4.
Records Column(const Records& criteria, u32 index = 1, u16 flags = 0) {
  return Records{Record{BrtBeginFilterColumn}.U32(index).U16(flags)} + criteria +
         Records{{BrtEndFilterColumn}};
}

Records Alternative(u32 version, const Records& records) {
  return Records{Record{BrtACBegin}.U16(1).U32(version)} + records + Records{{BrtACEnd}};
}

// Extended and Fallback make a pair of alternatives. A reader takes the first if it knows the
// content and must then skip the second, or it would read the same criteria twice.
Records Extended(const Records& records) { return Alternative(0x80000E02, records); }
Records Fallback(const Records& records) { return Alternative(0x0C, records); }

// The product number decides whether the content is read at all; a test below wraps a list in
// another number and expects it to be ignored.
Records Private(const Records& records, u32 product = 0x01FF500F) {
  return Records{Record{BrtFRTBegin}.U32(product)} + records + Records{{BrtFRTEnd}};
}

// Blanks is a whole word rather than a bool so that a case can spell true as 0x10.
Records Values(const Records& items, u32 blanks = false, u32 calendar = 0) {
  return Records{Record{BrtBeginFilters}.U32(blanks).U32(calendar)} + items +
         Records{{BrtEndFilters}};
}

Record Value(WStrView text, u16 type = BrtFilter) { return Record{type}.Text(text); }

// Both kinds of begin record close with the same end record.
Records Custom(u32 both, const Records& conditions, u16 begin = BrtBeginCustomFilters) {
  return Records{Record{begin}.U32(both)} + conditions + Records{{BrtEndCustomFilters}};
}

// The first byte gives the type of the value: 4 is a number, kept in the eight bytes after the
// comparison, and no text follows.
Record Number(u32 comparison, double value) {
  return Record{BrtCustomFilter}.U8(4).U8(comparison).F64(value);
}

// Type 6 is text. The eight bytes that would hold a number are unused and come before the text.
Record EqualTo(WStrView text, u16 type = BrtCustomFilter) {
  return Record{type}.U8(6).U8(kEqual).Zeros(8).Text(text);
}

const Record kBlanks = Record{BrtCustomFilter}.U8(0x0C).U8(kEqual).Zeros(8);
const Record kNonBlanks = Record{BrtCustomFilter}.U8(0x0E).U8(5).Zeros(8);
const Record kTopTen = Record{BrtTop10Filter}.U8(5).F64(10).F64(2.5);
// Type 8 is true or false, held in the first of the eight bytes. Here 0x10 stands for true instead
// of 1, and the bytes ff and be are leftovers in the unused rest.
const Record kTrueSpeltOtherwise = Record{BrtCustomFilter}.U8(8).U8(5).Raw("10ff0000000000be");

// The range starts in row 1, since the header in row 0 of the filter does not take part in the
// sort.
Records SortOf(const Records& conditions, u32 flags = 0) {
  return Records{Record{BrtBeginSortState}.U16(flags).Rfx(1, 9, 3, 5)} + conditions +
         Records{{BrtEndSortState}};
}

// Bit 0 of the flags is descending, and the bits above it choose the key: 0 sorts by value, 2 by
// cell colour, 4 by font colour and 6 by icon. One word serves as the index of a format for
// colours and as the icon set for icons. NoText marks an absent custom list, which differs from an
// empty one.
Records SortBy(u32 flags, u32 formatOrSet = 0, u32 icon = 0, bool extended = false) {
  auto begin = Record{extended ? BrtBeginSortCond14 : BrtBeginSortCond}.U16(flags).Rfx(1, 9, 4, 4);
  return {begin.U32(formatOrSet).U32(icon).NoText(),
          {extended ? BrtEndSortCond14 : BrtEndSortCond}};
}

Records FilterIn(const Records& sheet) { return Block(sheet, BrtBeginAFilter, BrtEndAFilter); }
Records Resaved(const Records& content) { return FilterIn(ResaveSheet(FilterOf(content))); }

const AutoFilter& HostFilter(const host::Book& book) {
  return book.Sheet(0).Get<ISheetAutoFilter>().Filter().value();
}

/// Its formats are a red fill, a blue fill and a red font.
Package WithColors(const Records& sheet) {
  // The last four bytes are red, green, blue and alpha. Property 1 puts the colour in a fill and
  // property 5 in a font.
  constexpr auto kRed = "05 ff 0000 ff0000ff";
  return MakePackage({.sheets = {{.after = sheet}},
                      .styles = {Record{BrtBeginDXFs}.U32(3),
                                 DxfRecord({{0, "01"}, {1, kRed}}),
                                 DxfRecord({{0, "01"}, {1, "05 ff 0000 0000ffff"}}),
                                 DxfRecord({{5, kRed}}),
                                 {BrtEndDXFs}}});
}

TEST(AutoFilter, CriteriaComeBackAsTheyWere) {
  // The six zero bytes before the last word are unused; filledDay has the same layout with those
  // bytes filled.
  const auto day =
      Record{BrtAFilterDateGroupItem}.U16(2024).U16(2).U32(29).U16(1).U16(2).U16(3).Zeros(6).U32(2);
  // The unused bytes of a date, as a file had them.
  const auto filledDay =
      Record{BrtAFilterDateGroupItem}.U16(1999).U16(12).U32(31).Zeros(6).Raw("be01ff7f0080").U32(1);
  // Each entry is already in the form that a save chooses, so it must come back unchanged. Where
  // values are too long for plain records, the fallback holds what an older reader can use: the
  // list with kLong and a falls back to a alone, with the date outside the pair. If no value fits,
  // as with kLong and kLong plus y, the whole list moves into the extended part and the fallback
  // is a custom filter for blanks or non-blanks.
  const Records cases[] = {
      {kTopTen},
      {Record{BrtTop10Filter}.U8(6).F64(5).F64(-1)},
      // Bits that no setting stands for, as a file had them.
      {Record{BrtTop10Filter}.U8(0xF9).F64(5).F64(-1)},
      {Record{BrtDynamicFilter}.U32(1).U8(0).F64(7.5).F64(0)},
      {Record{BrtDynamicFilter}.U32(13).U8(0).F64(45000).F64(45007)},
      {Record{BrtDynamicFilter}.U32(39).Zeros(17)},
      // The byte between the type and the values, as a file had it.
      {Record{BrtDynamicFilter}.U32(2).U8(0xBE).Zeros(16)},
      // Values that the kind of filter does not go by.
      {Record{BrtDynamicFilter}.U32(2).U8(0).F64(1).F64(-2)},
      Custom(true, {Number(6, 2), Number(1, 4)}),
      Custom(false, {EqualTo(u"a*"), Record{BrtCustomFilter}.U8(8).U8(5).U8(1).Zeros(7)}),
      // The bytes that a value other than a number leaves unused, and true spelt otherwise.
      Custom(false, {Record{BrtCustomFilter}.U8(6).U8(kEqual).Raw("0102030405060708").Text(u"a*"),
                     kTrueSpeltOtherwise}),
      Custom(false, {Record{BrtCustomFilter}.U8(0x0C).U8(kEqual).Raw("be00000000000001")}),
      Custom(false, {kNonBlanks}),
      Custom(false, {kBlanks, EqualTo(u"a")}),
      Values({}, true),
      Values({Value(u"a"), Value(u"b")}),
      Values({Value(u"a")}, true),
      // True as other programs spell it, and both conditions over one, as files have them.
      Values({Value(u"a")}, 0x10),
      Custom(0x100, {Number(6, 2), Number(1, 4)}),
      Custom(true, {kNonBlanks}),
      Custom(false, {Number(kEqual, 1234567)}),
      Extended(Custom(false, {EqualTo(kLong, BrtCustomFilter14)}, BrtBeginCustomFilters14)),
      Values({Value(u"a"), Value(WStr(255, u'b'))}, true),
      Values({Value(u"why?")}),
      Values({Value(u"a"), day}),
      Values({day}, false, 7),
      Values({filledDay, day}),
      Values(Extended({Value(kLong, BrtFilter14), Value(u"a", BrtFilter14)}) +
             Fallback({Value(u"a")}) + Records{day}),
      Extended(Values({Value(kLong, BrtFilter14), Value(kLong + u"y", BrtFilter14)}, true)) +
          Fallback(Custom(false, {kBlanks, kNonBlanks})),
      {Record{BrtIconFilter}.U32(13).U32(4)},
      Extended({Record{BrtIconFilter14}.U32(17).U32(2)}),
  };
  for (const auto& criteria : cases) {
    EXPECT_EQ(Resaved(Column(criteria)), FilterOf(Column(criteria)));
  }
}

// The middle column has flags and no criteria and is kept. With flags of 0 it would be dropped, as
// a later test shows.
TEST(AutoFilter, AColumnKeepsItsFlagsAsRead) {
  // Bit 1 says the column has no button; it keeps a column without criteria too.
  const auto columns = Column(Values({Value(u"Enchilada")}), 0, 0x0002) + Column({}, 1, 0x0003) +
                       Column({kTopTen}, 2, 0x0002);
  EXPECT_EQ(Resaved(columns), FilterOf(columns));
}

TEST(AutoFilter, CriteriaAreSavedInTheFormThatSuitsThem) {
  // Each pair is what the file holds and what a save makes of it. Minus zero loses its sign, 1e300
  // is cut to the largest 32-bit integer, and icon 3 of set 0 becomes kNone in both words. In the
  // last pair the extended part holds nothing that is understood, so the fallback is taken.
  const std::pair<Records, Records> cases[] = {
      {Custom(false, {kBlanks, Number(kEqual, -0.0)}), Custom(false, {kBlanks, Number(kEqual, 0)})},
      {{Record{BrtTop10Filter}.U8(1).F64(1e300).F64(0)},
       {Record{BrtTop10Filter}.U8(1).F64(2147483647).F64(0)}},
      {{Record{BrtIconFilter}.U32(0).U32(3)}, {Record{BrtIconFilter}.U32(kNone).U32(kNone)}},
      {Extended({{BrtBeginRichFilters}}) + Fallback({kTopTen}), {kTopTen}},
  };
  for (const auto& [stored, saved] : cases) {
    EXPECT_EQ(Resaved(Column(stored)), FilterOf(Column(saved)));
  }
}

TEST(AutoFilter, AnErrorValueIsSavedAsItsText) {
  const auto book = Open(MakePackage());
  AutoFilter filter;
  // The filter is set in the host and not read, so no bytes from a file can influence how the
  // error is written.
  filter.columns[0].criteria = CustomFilter{{FilterOperator::Equal, ErrorCode::Calc}};
  book->Sheet(0).Get<ISheetAutoFilter>().SetFilter(filter);
  EXPECT_EQ(FirstOf(Save(*book).RecordsOf(kSheetPart), BrtCustomFilter), EqualTo(u"#CALC!"));
}

TEST(AutoFilter, ATrueOrFalseChangedInTheHostKeepsTheBytesThatItLeavesUnused) {
  const auto book = Open(
      MakePackage({.sheets = {{.after = FilterOf(Column(Custom(false, {kTrueSpeltOtherwise})))}}}));
  // A copy, because the change has to go back through SetFilter.
  auto filter = HostFilter(*book);
  std::get<CustomFilter>(filter.columns.at(1).criteria).first.value = false;
  book->Sheet(0).Get<ISheetAutoFilter>().SetFilter(filter);
  // Only the first byte changes, from 10 to 00; ff and be stay where they were.
  EXPECT_EQ(FirstOf(Save(*book).RecordsOf(kSheetPart), BrtCustomFilter),
            Record{BrtCustomFilter}.U8(8).U8(5).Raw("00ff0000000000be"));
}

TEST(AutoFilter, LeavesOutWhatIsNotItsOwn) {
  // Index 3 lies past the three columns, and column 0 has neither criteria nor flags worth
  // keeping.
  EXPECT_EQ(Resaved(Column({kTopTen}, 3) + Column({}, 0)), FilterOf({}));

  // A sheet has one filter and the first wins. The sort inside the second must go with it and not
  // turn into the sort of the sheet.
  const auto second = FilterOf(SortOf(SortBy(0)));
  const auto twice = ResaveSheet(FilterOf({}) + second);
  EXPECT_EQ(FilterIn(twice), FilterOf({}));
  EXPECT_EQ(AllOf(twice, BrtBeginSortState), Records());

  const Records merged = {
      Record{BrtBeginMergeCells}.U32(1), Record{BrtMergeCell}.Rfx(0, 0, 0, 1), {BrtEndMergeCells}};
  // The filter is begun but never ended, and still the merged cells after it must not be
  // swallowed.
  const auto begin = FilterOf({}).front();
  EXPECT_EQ(Block(ResaveSheet(Records{begin} + merged), BrtBeginMergeCells, BrtEndMergeCells),
            merged);
  // Here the sheet stops inside an alternative within an open filter, which leaves an empty
  // filter.
  EXPECT_EQ(FilterIn(ResaveSheet({begin, Extended({}).front()})), FilterOf({}));
}

TEST(AutoFilter, KeepsSeveralColorsAndIconsInThePrivateLists) {
  // The list claims nine colours but holds one, format 1. Format 0 is in the standard record, so
  // the filter has two in all.
  const auto colors = [](bool ofCells) {
    return Records{Record{BrtColorFilter}.U32(0).U32(ofCells)} +
           Private({Record{BrtColorFilterList}.U32(0).U32(9).U32(1).U32(ofCells)});
  };
  const auto firstIcon = Record{BrtIconFilter}.U32(2).U32(0);
  // After the header come a count of 1, the set 2 and the icon 1.
  const auto moreIcons = Record{BrtIconFilterList}.U32(0).U32(1).U32(2).U32(1);
  const auto book =
      Open(WithColors(FilterOf(Column(colors(true), 0) + Column(colors(false), 1) +
                               Column(Records{firstIcon} + Private({moreIcons}), 2))));

  const auto saved = Save(*book);
  EXPECT_EQ(AllOf(saved.RecordsOf(kSheetPart), BrtIconFilter), Records{firstIcon});

  // The last of a list is the one in the standard record.
  const auto reopened = Open(saved);
  // Blue is from the list and red from the standard record, so the order is list first.
  const auto& columns = HostFilter(*reopened).columns;
  const auto& fills = std::get<CellColorFilter>(columns.at(0).criteria).fills;
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].foreground, XlsbColor::Rgb(0x0000FF));
  EXPECT_EQ(fills[1].foreground, XlsbColor::Rgb(0xFF0000));
  // Formats 0 and 1 are fills, yet a font colour filter takes its colours from them as well.
  EXPECT_THAT(std::get<FontColorFilter>(columns.at(1).criteria).colors,
              testing::ElementsAre(XlsbColor::Rgb(0x0000FF), XlsbColor::Rgb(0xFF0000)));
  EXPECT_THAT(std::get<IconFilter>(columns.at(2).criteria).icons,
              testing::ElementsAre(Icon{IconSet::ThreeFlags, 1}, Icon{IconSet::ThreeFlags, 0}));

  // Under another product number the list is skipped, and only the icon of the standard record
  // remains.
  EXPECT_EQ(Resaved(Column(Records{firstIcon} + Private({moreIcons}, 0x0E02))),
            FilterOf(Column({firstIcon})));
}

TEST(AutoFilter, KeepsTheBitsOfAPrivateListsHeaderThatSayNothingOfItsContent) {
  // Bits 4 and 30 of a future record's header are no part of what it holds.
  constexpr u32 kHeader = 0x40000010;
  // The standard record and the list name different entries, so that the filter has two and still
  // needs its list when saved.
  const std::pair<Record, Record> cases[] = {
      {Record{BrtColorFilter}.U32(0).U32(1),
       Record{BrtColorFilterList}.U32(kHeader).U32(1).U32(1).U32(1)},
      {Record{BrtColorFilter}.U32(0).U32(0),
       Record{BrtColorFilterList}.U32(kHeader).U32(1).U32(1).U32(0)},
      {Record{BrtIconFilter}.U32(2).U32(0),
       Record{BrtIconFilterList}.U32(kHeader).U32(1).U32(2).U32(1)},
  };
  for (const auto& [last, list] : cases) {
    const auto column = Column(Records{last} + Private({list}));
    const auto saved =
        FirstOf(Resave(WithColors(FilterOf(column))).RecordsOf(kSheetPart), list.type);
    // Only the header and the count are compared, four bytes each. The words after them include
    // the index of a format, which a save may change by adding formats.
    EXPECT_EQ(Bytes(saved.body.begin(), saved.body.begin() + 8),
              Bytes(list.body.begin(), list.body.begin() + 8));
  }
}

TEST(AutoFilter, AColorFilterSpelledOtherwiseAddsItsFormatOnlyOnce) {
  // The file's format of the fill names no background; a save spells out both colours.
  const Package original = WithColors(FilterOf(Column({Record{BrtColorFilter}.U32(0).U32(1)}, 0)));
  const auto saved = Resave(original);
  const auto dxfs = AllOf(saved.RecordsOf(kStylesPart), BrtDXF);
  // Three formats from the file and one that the save appends. The old ones keep their places, so
  // other references to them hold, and the filter now points to index 3.
  ASSERT_EQ(dxfs.size(), 4u);
  EXPECT_EQ(Records(dxfs.begin(), dxfs.begin() + 3),
            AllOf(original.RecordsOf(kStylesPart), BrtDXF));
  EXPECT_EQ(AllOf(saved.RecordsOf(kSheetPart), BrtColorFilter),
            Records{Record{BrtColorFilter}.U32(3).U32(1)});

  // The appended format is found again by this save, so nothing grows from one round to the next.
  const auto again = Resave(saved);
  EXPECT_EQ(again.RecordsOf(kStylesPart), saved.RecordsOf(kStylesPart));
  EXPECT_EQ(again.RecordsOf(kSheetPart), saved.RecordsOf(kSheetPart));
}

TEST(AutoFilter, KeepsAFontColorInTheFontAndBothColorsOfAFill) {
  // These formats are already spelt the way a save writes them, so it adds none and the filter
  // keeps its indexes 0 and 1.
  constexpr auto kRed = "05 00 0000 ff0000ff";
  const Records formats = {Record{BrtBeginDXFs}.U32(2),
                           DxfRecord({{5, kRed}}),
                           DxfRecord({{0, "01"}, {1, "05 00 0000 0000ffff"}, {2, kRed}}),
                           {BrtEndDXFs}};
  const auto filter = FilterOf(Column({Record{BrtColorFilter}.U32(0).U32(0)}, 0) +
                               Column({Record{BrtColorFilter}.U32(1).U32(1)}, 1));
  const auto book = Open(MakePackage({.sheets = {{.after = filter}}, .styles = formats}));
  const auto& columns = HostFilter(*book).columns;
  EXPECT_THAT(std::get<FontColorFilter>(columns.at(0).criteria).colors,
              testing::ElementsAre(XlsbColor::Rgb(0xFF0000)));

  const auto saved = Save(*book);
  EXPECT_EQ(FilterIn(saved.RecordsOf(kSheetPart)), filter);
  EXPECT_EQ(Block(saved.RecordsOf(kStylesPart), BrtBeginDXFs, BrtEndDXFs), formats);
}

TEST(AutoFilter, KeepsTheAnalysisOfItsOwnColumns) {
  // A category has a title column, which may be kNone, and a series with a column of its own. Both
  // must lie within the filter.
  const auto category = [](u32 titleColumn, u32 seriesColumn) {
    return Records{
        Record{BrtBeginAfCategory}.U32(0).U8(1).U16(7).U32(titleColumn).U16(1).Text(u"Sum"),
        Record{BrtAfSeries}.U32(0).U32(seriesColumn).U16(4),
        {BrtEndAfCategory}};
  };
  const auto entry = [](u32 column, u32 value, u32 flags = 1) {
    return Record{BrtAfEntry}.U32(0).U32(column).U16(value).U32(flags);
  };
  // Flags with bits beside the one the model holds, as a file had them.
  const auto analysis = [](const Records& categories, const Records& entries) {
    return Private(Records{Record{BrtBeginAfAnalysis}.U32(0).U16(2).U32(0x0001'0001),
                           Record{BrtBeginAfCategories}.U32(0).U16(2)} +
                   categories +
                   Records{{BrtEndAfCategories}, Record{BrtBeginAfEntries}.U32(0).U16(1)} +
                   entries + Records{{BrtEndAfEntries}, {BrtEndAfAnalysis}});
  };
  // Categories with column 3 as title or series are dropped, as are the entry for column 3 and the
  // one with value 0. The counts in the begin records, two and one, match what is kept while four
  // and three are stored, so reading does not stop at the count.
  const auto kept = category(kNone, 2) + category(2, 0);
  EXPECT_EQ(Resaved(analysis(kept + category(3, 0) + category(0, 3),
                             {entry(2, 0), entry(3, 1), entry(2, 1, 0x8000'0001)})),
            FilterOf(analysis(kept, {entry(2, 1, 0x8000'0001)})));
}

TEST(AutoFilter, AnAnalysisCutShortChangesNothingAndEndsWithItsBlock) {
  const Records merged = {
      Record{BrtBeginMergeCells}.U32(1), Record{BrtMergeCell}.Rfx(0, 0, 0, 1), {BrtEndMergeCells}};
  // The categories and the end records of the analysis are missing. The end of the private block
  // has to close it, or the merged cells that follow would be lost.
  const auto cut = Private({Record{BrtBeginAfAnalysis}.U32(0).U16(2).U32(1),
                            Record{BrtBeginAfEntries}.U32(0).U16(1),
                            Record{BrtAfEntry}.U32(0).U32(2).U16(1).U32(1)});
  const auto saved = ResaveSheet(FilterOf(Column({kTopTen}) + cut) + merged);
  EXPECT_EQ(FilterIn(saved), FilterOf(Column({kTopTen})));
  EXPECT_EQ(Block(saved, BrtBeginMergeCells, BrtEndMergeCells), merged);
}

TEST(SortState, ComesBackWithItsKeysInsideAndOutsideAFilter) {
  const Records byList = {Record{BrtBeginSortCond}.U16(1).Rfx(1, 9, 3, 3).Zeros(8).Text(u"S,M,L"),
                          {BrtEndSortCond},
                          // A list that is empty, and not absent.
                          Record{BrtBeginSortCond}.U16(0).Rfx(1, 9, 5, 5).Zeros(8).Text(u""),
                          {BrtEndSortCond}};
  const auto filter = FilterOf(SortOf(byList + SortBy(6, 13, 4), 1));
  // Its conditions are in the extended form and its flags are 6, unlike the sort inside the
  // filter, so mixing up the two would show.
  const auto byStars =
      SortOf(Extended(SortBy(0, 0, 0, true)) + Extended(SortBy(6, 17, 1, true)), 6);
  const auto book = Open(PackageWithSheetRecords(filter + byStars));
  EXPECT_TRUE(HostFilter(*book).sort->byColumns && !HostFilter(*book).sort->caseSensitive);

  const auto saved = Save(*book).RecordsOf(kSheetPart);
  EXPECT_EQ(FilterIn(saved), filter);
  // The filter contains a sort of its own, so the search for the one of the sheet has to start
  // behind the filter.
  const Records afterFilter(std::ranges::find(saved, Record{BrtEndAFilter}), saved.end());
  EXPECT_EQ(Block(afterFilter, BrtBeginSortState, BrtEndSortState), byStars);

  // Only the extended condition may be taken; reading the fallback too would give two keys for one
  // sort.
  const auto withFallback = SortOf(Extended(SortBy(6, 17, 1, true)) + Fallback(SortBy(0)));
  EXPECT_EQ(AllOf(ResaveSheet(withFallback), BrtBeginSortCond14).size(), 1u);
}

// Of the flags 0xFFE5, bit 0 is descending and bit 2 the font colour, while bits 5 to 15 have no
// meaning here. In 0xFFFA only bit 1, case-sensitive, is a setting.
TEST(SortState, KeepsARangeWithoutDataRowsAndTheFlagsAsRead) {
  // Excel sorts a table of a header row alone from the row below it up to the header, A2:D1.
  const Records noRows = {Record{BrtBeginSortState}.U16(0).Rfx(1, 0, 0, 3),
                          Record{BrtBeginSortCond}.U16(0).Rfx(1, 0, 0, 0).Zeros(8).NoText(),
                          {BrtEndSortCond},
                          {BrtEndSortState}};
  // Bits that no setting stands for, beside case-sensitive and descending by font colour.
  const auto flags = SortOf(SortBy(0xFFE5, 0) + SortBy(0x0020), 0xFFFA);
  // A sort by the values leaves the words of a format and of an icon unused.
  const auto unusedWords = SortOf(SortBy(0, 0xBE, 0x8000'0007));
  for (const auto& sort : {noRows, flags, unusedWords}) {
    EXPECT_EQ(Block(ResaveSheet(sort), BrtBeginSortState, BrtEndSortState), sort);
  }
}

TEST(SortState, ByColorKeepsTheColorAndTheIconsWordThatItLeavesUnused) {
  // The book is saved once before it is examined, so the colours and the spare word are shown to
  // survive writing as well as reading.
  const auto book = Open(Resave(WithColors(SortOf(SortBy(2, 1, 0xBE) + SortBy(4, 2)))));
  const auto& conditions = book->Sheet(0).Get<ISheetSort>().Sort()->conditions;
  EXPECT_EQ(std::get<XlsbFill>(conditions.at(0).key).foreground, XlsbColor::Rgb(0x0000FF));
  EXPECT_EQ(std::get<XlsbColor>(conditions.at(1).key), XlsbColor::Rgb(0xFF0000));
  EXPECT_EQ(conditions.at(0).unusedIconAsRead, 0xBEu);
}

TEST(SortState, IsSavedWithoutItsHeaderRowAndOnlyWhenItSortsSomething) {
  // The one condition sorts by column 4 and covers rows 1 to 9; only the range of the sort varies.
  const auto savedFor = [](CellRange range) {
    const auto book = Open(MakePackage());
    SortState sort;
    sort.range = range;
    sort.hasHeaderRow = true;
    sort.conditions.emplace_back().range = {1, 9, 4, 4};
    book->Sheet(0).Get<ISheetSort>().SetSort(sort);
    return Block(Save(*book).RecordsOf(kSheetPart), BrtBeginSortState, BrtEndSortState);
  };
  // Row 0 is the header, so the saved range starts at row 1. The ranges after this save nothing:
  // one is a header alone, one leaves out column 4, and one ends a row past the last of the grid.
  EXPECT_EQ(savedFor({0, 9, 3, 5}), SortOf(SortBy(0)));
  EXPECT_EQ(savedFor({0, 0, 3, 5}), Records());
  EXPECT_EQ(savedFor({0, 9, 5, 6}), Records());
  EXPECT_EQ(savedFor({0, kRowCount, 3, 5}), Records());
}

TEST(SortState, OrAFilterOffTheGridIsDroppedAlone) {
  // Columns end at kColumnCount - 1, so this range is one too wide. The record is taken by value
  // because the range is appended to it.
  const auto offGrid = [](Record record) { return record.Rfx(0, 1, 4, kColumnCount); };
  const auto sound = SortOf(SortBy(0));
  // The inner sort is descending while the sound one is not, so it would be noticed if it outlived
  // its filter.
  const auto filter =
      Records{offGrid({BrtBeginAFilter})} + SortOf(SortBy(1)) + Records{{BrtEndAFilter}};
  const auto sort =
      Records{offGrid(Record{BrtBeginSortState}.U16(0))} + SortBy(1) + Records{{BrtEndSortState}};
  const Records condition = {offGrid(Record{BrtBeginSortCond}.U16(1)).Zeros(8).NoText(),
                             {BrtEndSortCond}};
  // The damage is in a filter, in a second sort and in a single condition. Each time just that
  // piece goes and the sound sort comes back whole.
  for (const auto& stored : {sound + filter, sound + sort, SortOf(condition + SortBy(0))}) {
    const auto saved = ResaveSheet(stored);
    EXPECT_EQ(FilterIn(saved), Records());
    EXPECT_EQ(Block(saved, BrtBeginSortState, BrtEndSortState), sound);
  }
}

}  // namespace
}  // namespace test
