/*
 * Builds small packages in memory with a pivot table, a slicer and a slicer cache, opens them as a
 * book, saves it and compares the records that come out with those that went in. The helpers make
 * the layers of records, and WithSlicer joins them with the links that the sheet and the workbook
 * need. A slicer survives a save only if its cache leads to a source that is saved too: a pivot
 * cache with the same extension id, or a table of the book. TargetOf finds saved parts by their
 * links, so that a save is free to rename them.
 */
#include <gmock/gmock.h>

#include "filter/pivot/saved_pivots.h"
#include "sdk/slicers.h"
#include "sdk/tables.h"
#include "tests/support/pivot_fixture.h"
#include "tests/support/round_trip.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string kSlicerCachePart = "xl/slicerCaches/slicerCache1.bin";
const std::string kSlicerPart = "xl/slicers/slicer1.bin";

// Ties the two sides together: the pivot cache carries it in BrtBeginPCD14 and the slicer cache in
// BrtBeginSlicerCacheNative.
constexpr u32 kExtensionId = 0x63BCC45B;

/// The uid of a slicer or a slicer cache, which its records are to keep.
Records Uid(std::string_view hex) {
  // The header is a count of 1 and a version with its low byte first, so 02110080 reads as
  // 0x80001102.
  return Nest({BrtACBegin, Hex("0100 02110080")}, {{BrtUid, Hex(hex)}}, BrtACEnd);
}

// Flags of 0x0F go with four texts, the style last. The test of the empty caption has 0x03 and
// ends after the caption, so the flags and the texts have to change together.
const Records kSlicers =
    Nest({BrtBeginSlicers},
         Uid("c0c1c2c3c4c5c6c7c8c9cacbcccdcecf") + Nest(Record{BrtBeginSlicer}
                                                            .U8(0x0F)
                                                            .U32(2)
                                                            .U32(3)
                                                            .U32(0)
                                                            .U32(247650)
                                                            .Text(u"Region 1")
                                                            .Text(u"Slicer_Region")
                                                            .Text(u"Where")
                                                            .Text(u"SlicerStyleDark2"),
                                                        {}, BrtEndSlicer),
         BrtEndSlicers);

// Four bytes of header, two for the length of the id, then its characters. TargetOf takes this
// apart by offset, so the two have to agree.
Record WithId(u16 type, WStrView id) { return Record{type}.U32(8).U16(id.size()).Raw(AsBytes(id)); }

/// The part that a record made like that leads to.
std::string TargetOf(const Package& package, const std::string& source, u16 type) {
  // The id begins at byte 6, and only the low byte of its length is read, which is enough for
  // short ids such as rId2. The body is copied to a local because the view given to LinkOf points
  // into it.
  const auto body = FirstOf(package.RecordsOf(source), type).body;
  return package.LinkOf(source, {reinterpret_cast<const char16_t*>(&body[6]), body[4]}).target;
}

const Records kCacheUid = Uid("d0d1d2d3d4d5d6d7d8d9dadbdcdddedf");

// Tests build the expected records with this too: a table that a save should drop is simply left
// out of the argument.
Records Cache(const std::vector<WStr>& tables, const Records& source) {
  auto list = Record{BrtSlicerCachePivotTables}.U32(tables.size());
  for (const auto& table : tables) list.U32(1).Text(table);
  return Nest(
      {BrtBeginSlicerCache},
      kCacheUid + Nest(Record{BrtBeginSlicerCacheDef}.Text(u"Slicer_Region").Text(u"Region"),
                       Records{list} + source, BrtEndSlicerCacheDef),
      BrtEndSlicerCache);
}

// The default items are a count of 2 and then five bytes for each, a number and its flags: 1 with
// 01, and 0 with 02. The low two bits of the settings are the sort order, so 0x36 is descending.
Records PivotItems(u32 extensionId, u8 flags = 0x36,
                   const char* items = "02000000 01000000 01 00000000 02") {
  return Nest(Record{BrtBeginSlicerCacheNative}.U32(0).U32(extensionId).U8(flags),
              {{BrtSlicerCacheNativeItem, Hex(items)}}, BrtEndSlicerCacheNative);
}

Records Future2013(const Records& inside) {
  return Nest({BrtFRTBegin, Hex("030f0000")}, inside, BrtFRTEnd);
}

// After the zero header come the id of the column, 3, and the id of the table, 5.
Records OfTable(u8 flags = 0x19) {
  return Future2013(Nest(Record{BrtBeginTableSlicerCache}.U32(0).U32(3).U32(5).U8(flags), {},
                         BrtEndTableSlicerCache));
}

const Records kOfTable = OfTable();

// The sheet names its slicer as rId2 before the part exists, so the slicer has to be the second
// link of the sheet. The cache goes the other way round: adding the part gives the id, and only
// then can the workbook list it. A cache of a table needs BrtTableSlicerCacheID as listedBy.
Package WithSlicer(const Records& cache, u16 listedBy = BrtBeginSlicerCacheID,
                   const Record& view = TableView()) {
  auto package =
      MakePivotPackage({.extensionId = kExtensionId,
                        .view = view,
                        .workbook = {.sheets = {{.after = {WithId(BrtBeginSlicerEx, u"rId2")}}}}});
  package.Add(kSheetPart, PartKind::Slicer, kSlicerPart, kSlicers);
  const auto id = package.Add(kWorkbookPart, PartKind::SlicerCache, kSlicerCachePart, cache);
  AppendToWorkbook(package, {WithId(listedBy, id)});
  return package;
}

// The book has no pivot table named Gone, so that name is missing from the saved list while
// everything else stays.
TEST(Slicer, OfAPivotTableStaysBoundToItsCache) {
  const auto hide = Future2013({{BrtSlicerCacheHideItemsWithNoData, Hex("00000000 01000000")}});
  const auto book = Open(WithSlicer(Cache({u"Pivot", u"Gone"}, PivotItems(kExtensionId) + hide)));
  const auto& cache = book->Get<ISlicerCaches>().All()[0];
  EXPECT_EQ(cache.sortOrder, SlicerSortOrder::Descending);
  EXPECT_EQ(cache.crossFilter, SlicerCrossFilter::HideItemsWithoutData);
  EXPECT_EQ(book->Sheet(0).Get<ISlicers>().All()[0].caption, u"Where");
  EXPECT_TRUE(xlsb::IsSlicerSaved(book->Sheet(0), u"Region 1"));

  const auto saved = Save(*book);
  // The pivot cache has to be saved with the same id, or the slicer cache would refer to nothing.
  EXPECT_EQ(FirstOf(saved.RecordsOf(kCachePart), BrtBeginPCD14),
            Record{BrtBeginPCD14}.Zeros(5).U32(kExtensionId));
  EXPECT_EQ(saved.RecordsOf(TargetOf(saved, kWorkbookPart, BrtBeginSlicerCacheID)),
            Cache({u"Pivot"}, PivotItems(kExtensionId) + hide));
  EXPECT_EQ(saved.RecordsOf(TargetOf(saved, kSheetPart, BrtBeginSlicerEx)), kSlicers);
}

TEST(Slicer, KeepsTheBitsOfItsFlagsThatItHasNoMemberFor) {
  auto package = WithSlicer(Cache({u"Pivot"}, PivotItems(kExtensionId)));
  auto slicers = package.RecordsOf(kSlicerPart);
  // Turns 0x0F into 0xFF, so the four known bits stay as they were.
  std::ranges::find(slicers, Record{BrtBeginSlicer}.type, &Record::type)->body.at(0) |= 0xF0;
  package.Set(kSlicerPart, slicers);
  const auto saved = Save(*Open(package));
  EXPECT_EQ(saved.RecordsOf(TargetOf(saved, kSheetPart, BrtBeginSlicerEx)), slicers);
}

TEST(Slicer, KeepsACaptionThatTheFileGaveAsEmpty) {
  // A caption that the user cleared, which shows no text where one without a caption shows the
  // name of its field; no style.
  const auto slicers = Nest({BrtBeginSlicers},
                            Nest(Record{BrtBeginSlicer}
                                     .U8(0x03)
                                     .U32(0)
                                     .U32(1)
                                     .U32(0)
                                     .U32(0xFFFFFFFF)
                                     .Text(u"Region 1")
                                     .Text(u"Slicer_Region")
                                     .Text(u""),
                                 {}, BrtEndSlicer),
                            BrtEndSlicers);
  auto package = WithSlicer(Cache({u"Pivot"}, PivotItems(kExtensionId)));
  package.Set(kSlicerPart, slicers);
  const auto book = Open(package);
  EXPECT_THAT(book->Sheet(0).Get<ISlicers>().All()[0].caption, IsEmpty());
  const auto saved = Save(*book);
  EXPECT_EQ(saved.RecordsOf(TargetOf(saved, kSheetPart, BrtBeginSlicerEx)), slicers);
}

// The spare bits 6 and 7 of the settings of a cache, bit 5 too where it is of a table, and bits 2
// to 7 of the flags of an item.
TEST(Slicer, CachesKeepTheBitsOfTheirFlagsThatTheyHaveNoMemberFor) {
  // 0xF6 is 0x36 with bits 6 and 7 set; fd and fe are the usual 01 and 02 with bits 2 to 7 set.
  const auto pivotItems = PivotItems(kExtensionId, 0xF6, "02000000 01000000 fd 00000000 fe");
  const auto ofPivotTable = Save(*Open(WithSlicer(Cache({u"Pivot"}, pivotItems))));
  EXPECT_EQ(ofPivotTable.RecordsOf(TargetOf(ofPivotTable, kWorkbookPart, BrtBeginSlicerCacheID)),
            Cache({u"Pivot"}, pivotItems));

  const auto book = Open(WithSlicer(Cache({}, OfTable(0xF9)), BrtTableSlicerCacheID));
  // The cache names table 5, and without such a table in the book it would be left out of the
  // save.
  book->Get<ITables>().Add({.id = 5,
                            .displayName = u"Sales",
                            .range = {0, 1, 0, 0},
                            .columns = {{.id = 3, .name = u"Region"}}});
  const auto ofTable = Save(*book);
  EXPECT_EQ(ofTable.RecordsOf(TargetOf(ofTable, kWorkbookPart, BrtTableSlicerCacheID)),
            Cache({}, OfTable(0xF9)));
}

TEST(Slicer, KeepsItsSortOrder) {
  using enum SlicerSortOrder;
  // The order is in bits 0 and 1. Their value 3 is no known order, so 0x37 reads as natural and is
  // written as 0x34, with the other bits unchanged.
  const struct {
    u8 flags;
    SlicerSortOrder order;
    u8 written;
  } kCases[] = {{0x34, Natural, 0x34},
                {0x35, Ascending, 0x35},
                {0x36, Descending, 0x36},
                {0x37, Natural, 0x34}};
  for (const auto& [flags, order, written] : kCases) {
    const auto book = Open(WithSlicer(Cache({u"Pivot"}, PivotItems(kExtensionId, flags))));
    EXPECT_EQ(book->Get<ISlicerCaches>().All()[0].sortOrder, order) << int{flags};
    const auto saved = Save(*book);
    EXPECT_EQ(saved.RecordsOf(TargetOf(saved, kWorkbookPart, BrtBeginSlicerCacheID)),
              Cache({u"Pivot"}, PivotItems(kExtensionId, written)))
        << int{flags};
  }
}

TEST(Slicer, TakesNoMoreItemsThanArePresent) {
  // The count claims nine items, but the ten bytes after it hold only two.
  const Records items = Nest(Record{BrtBeginSlicerCacheNative}.U32(0).U32(kExtensionId).U8(0x36),
                             {{BrtSlicerCacheNativeItem, Hex("09000000 01000000 01 00000000 02")}},
                             BrtEndSlicerCacheNative);
  // The count claims seven tables and three follow. The first has -1 before its name and the
  // second an empty name, so only the last is kept.
  const auto tables =
      Record{BrtSlicerCachePivotTables}.U32(7).I32(-1).Text(u"Pivot").U32(1).Text(u"").U32(1).Text(
          u"Pivot");
  const auto package = WithSlicer(
      Nest({BrtBeginSlicerCache},
           kCacheUid + Nest(Record{BrtBeginSlicerCacheDef}.Text(u"Slicer_Region").Text(u"Region"),
                            Records{tables} + items, BrtEndSlicerCacheDef),
           BrtEndSlicerCache));
  const auto book = Open(package);
  const auto& cache = book->Get<ISlicerCaches>().All()[0];
  EXPECT_THAT(cache.pivotTables, testing::SizeIs(1));
  EXPECT_THAT(std::get<PivotSlicerSource>(cache.source).items, testing::SizeIs(2));
  const auto saved = Save(*book);
  EXPECT_EQ(saved.RecordsOf(TargetOf(saved, kWorkbookPart, BrtBeginSlicerCacheID)),
            Cache({u"Pivot"}, PivotItems(kExtensionId)));
}

TEST(Slicer, KeepsAPivotCacheThatNoTableUses) {
  const auto once = Resave(
      WithSlicer(Cache({}, PivotItems(kExtensionId)), BrtBeginSlicerCacheID, TableView(u"")));
  // The second round reads what the first wrote, which shows that a pivot cache listed only for
  // slicers is found again.
  for (const auto& saved : {once, Resave(once)}) {
    EXPECT_THAT(AllOf(saved.RecordsOf(kWorkbookPart), BrtBeginPivotCacheID), IsEmpty());
    EXPECT_EQ(TargetOf(saved, kWorkbookPart, BrtBeginSlicerCachesPivotCacheID), kCachePart);
  }
}

TEST(Slicer, OfATableNamesItsColumnThenItsTable) {
  const auto book = Open(WithSlicer(Cache({}, kOfTable), BrtTableSlicerCacheID));
  const auto& source = std::get<TableSlicerSource>(book->Get<ISlicerCaches>().All()[0].source);
  // The two ids differ, so reading them in the wrong order would show.
  EXPECT_EQ(source.columnId, 3);
  EXPECT_EQ(source.tableId, 5);
  book->Get<ITables>().Add({.id = 5,
                            .displayName = u"Sales",
                            .range = {0, 1, 0, 0},
                            .columns = {{.id = 3, .name = u"Region"}}});

  const auto saved = Save(*book);
  EXPECT_EQ(saved.RecordsOf(TargetOf(saved, kWorkbookPart, BrtTableSlicerCacheID)),
            Cache({}, kOfTable));
  EXPECT_THAT(saved.Related(kSheetPart, PartKind::Slicer), ElementsAre(kSlicerPart));
}

TEST(Slicer, WithoutASavedSourceLeavesNoTrace) {
  // Three ways to have no source: an extension id that no pivot cache has, a table that the book
  // lacks, and no source records at all.
  for (const auto& source : {PivotItems(kExtensionId + 1), kOfTable, Records{}}) {
    const auto book = Open(WithSlicer(Cache({u"Pivot"}, source)));
    EXPECT_FALSE(xlsb::IsSlicerSaved(book->Sheet(0), u"Region 1"));

    const auto saved = Save(*book);
    // The links and the records that list them have to go together, or one would be left without
    // the other.
    EXPECT_THAT(saved.Related(kWorkbookPart, PartKind::SlicerCache), IsEmpty());
    EXPECT_THAT(saved.Related(kSheetPart, PartKind::Slicer), IsEmpty());
    EXPECT_THAT(AllOf(saved.RecordsOf(kWorkbookPart), BrtBeginSlicerCacheIDs), IsEmpty());
    EXPECT_THAT(AllOf(saved.RecordsOf(kSheetPart), BrtBeginSlicersEx), IsEmpty());
  }
}

}  // namespace
}  // namespace test
