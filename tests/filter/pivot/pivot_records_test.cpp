/*
 * Tests how the rows of pivot caches are loaded from a file and saved into one. Opening a file
 * leaves the rows unread until LoadPivotRows asks for them, and a save has to carry them over
 * whether or not that happened. kSales holds two rows as records and kSalesRows the same two as
 * values, so most tests turn one into the other and compare. The rest damage the records, cancel
 * the load, or give the host rows that do not fit, and check whether rows are left out, the part
 * is written anew or the call fails.
 */
#include <gmock/gmock.h>

#include "host/application/application.h"
#include "host/application/book_file.h"
#include "sdk/pivot_cache_records.h"
#include "sdk/pivot_caches.h"
#include "sdk/pivot_tables.h"
#include "sdk/results.h"
#include "tests/support/pivot_fixture.h"
#include "tests/support/round_trip.h"
#include "tests/support/temp_folder.h"

namespace test {
namespace {

// The zero counts no shared items, so the rows hold this field's values themselves; for a
// TextField they hold an index into its items. types says which kinds of value the field has, and
// so how a compact row lays them out.
Records PlainField(WStrView name, u16 types) {
  return CacheField(name, 4, Nest(Record{BrtBeginPCDFAtbl}.U16(types).U32(0), {}, BrtEndPCDFAtbl));
}

/// One compact row, and one whose values do not have their fields' types.
const PivotFixture kSales{
    .fields = {TextField(u"Region", {u"North", u"South"}), PlainField(u"Price", 0x42),
               PlainField(u"Day", 0x04), PlainField(u"Note", 0x0B)},
    .rows = {Record{BrtPCRRecord}.U32(1).F64(2.5).Raw("e807 0200 1d 00 00 00").Text(u"ok"),
             {BrtPCRRecordDt},
             Record{BrtPCDIIndex}.U32(0),
             {BrtPCDIMissing},
             {BrtPCDIError, Hex("2a")},
             {BrtPCDIBoolean, Hex("01")}},
    .rowCount = 2};

// The compact row gives the first line: index 1, the number 2.5, then e807 0200 1d, which in
// little-endian order is 2024, 2 and 29, then the text. In the second row each value is a record
// of its own after BrtPCRRecordDt: index 0, nothing, an error and a boolean, none of the last
// three of its field's type.
const std::vector<PivotRow> kSalesRows = {
    {PivotItemIndex{1}, PivotValue(2.5), PivotValue(PackedDate{2024, 2, 29}), PivotValue(u"ok")},
    {PivotItemIndex{0}, PivotValue(), PivotValue(ErrorCode::NotAvailable), PivotValue(true)},
};

// Stands in for the person at the host. The password is the one that the encrypted save in
// RowsOutliveTheirFileAlsoWhenEncrypted sets, so that the reload there gets in.
class User final : public host::UserInterface {
 public:
  std::optional<WStr> AskPassword(WStrView, host::PasswordPurpose) override { return u"secret"; }
  void ShowProgress(const host::ProgressReport&) override { ++reports; }

  int reports = 0;
};

class PivotRecordsTest : public testing::Test {
 protected:
  // Opens the medium in a new book on each call, so rows of an earlier load cannot pass for these.
  // The reports are set to zero after Open, which leaves only those of the row load to be counted.
  std::vector<PivotRow> RowsIn(const FilterMedium& medium, bool withProgress = false) {
    host::Book book;
    host::BookFile file(application_, book);
    file.Open(medium);
    user_.reports = 0;
    file.LoadPivotRows(0, withProgress);
    return book.Get<IPivotCaches>().All()[0].records.rows;
  }

  /// A book whose only table is on this cache.
  static std::unique_ptr<host::Book> BookWith(PivotCache cache) {
    auto book = Open(MakePackage());
    // The index that Add returns is what ties the table to the cache.
    const auto index = book->Get<IPivotCaches>().Add(std::move(cache));
    book->Sheet(0).Get<IPivotTables>().AddPivotTable({.name = u"Pivot", .cacheIndex = index});
    return book;
  }

  // Takes the definition of the cache, its fields and row count, from a file and the rows from the
  // test. Replacing records as a whole also drops the relationship id that the opened file left in
  // it, so the save cannot fall back on that file's rows. The cache is copied, as the opened book
  // is gone at the end of the statement.
  static PivotCache SalesCache(PivotRecords records, const PivotFixture& fixture = kSales) {
    auto cache = Open(MakePivotPackage(fixture))->Get<IPivotCaches>().All()[0];
    cache.records = std::move(records);
    return cache;
  }

  // Has to stay above application_: members are built in the order of their declaration, and
  // application_ is built with this one.
  User user_;
  host::Application application_{user_};
};

TEST_F(PivotRecordsTest, LoadsBothFormsOfRowWithAndWithoutProgress) {
  const auto file = FilterMedium::OfPath(FileOf(MakePivotPackage(kSales)));
  EXPECT_EQ(RowsIn(file), kSalesRows);
  EXPECT_EQ(user_.reports, 0);
  EXPECT_EQ(RowsIn(file, /*withProgress=*/true), kSalesRows);
  EXPECT_GT(user_.reports, 0);
}

TEST_F(PivotRecordsTest, EachCacheOfAFileGetsItsOwnRows) {
  // Only the second part is replaced, by two rows of its own; the first and third keep the
  // fixture's row of index 1. Rows given to the wrong cache would therefore show.
  auto package = MakePivotPackage({.rowCount = 2, .cacheCount = 3});
  package.Set(
      "xl/pivotCache/pivotCacheRecords2.bin",
      Nest(Record{BrtBeginPivotCacheRecords}.U32(2),
           {Record{BrtPCRRecord}.U32(0), Record{BrtPCRRecord}.U32(1)}, BrtEndPivotCacheRecords));
  host::Book book;
  host::BookFile file(application_, book);
  file.Open(FilterMedium::OfPath(FileOf(package)));
  file.LoadPivotRows(/*withProgress=*/false);
  const auto caches = book.Get<IPivotCaches>().All();
  ASSERT_EQ(caches.size(), 3);
  const std::vector<PivotRow> kOne = {{PivotItemIndex{1}}};
  const std::vector<PivotRow> kTwo = {{PivotItemIndex{0}}, {PivotItemIndex{1}}};
  EXPECT_EQ(caches[0].records.rows, kOne);
  EXPECT_EQ(caches[1].records.rows, kTwo);
  EXPECT_EQ(caches[2].records.rows, kOne);
}

TEST_F(PivotRecordsTest, ACancelStopsTheRowsBeforeTheNextCache) {
  host::Book book;
  host::BookFile file(application_, book);
  file.Open(FilterMedium::OfPath(FileOf(MakePivotPackage({.rowCount = 1, .cacheCount = 2}))));
  // The sink is cancelled after Open, so that it is the load of the rows that meets the cancel.
  // Not even the first cache gets rows, and after Resume the same open file can still load them.
  file.Sink().Cancel();
  EXPECT_EQ(ResultOf([&] { file.LoadPivotRows(/*withProgress=*/false); }), kCancelled);
  for (const auto& cache : book.Get<IPivotCaches>().All()) {
    EXPECT_TRUE(cache.records.rows.empty());
  }
  file.Sink().Resume();
  file.LoadPivotRows(/*withProgress=*/false);
  EXPECT_THAT(book.Get<IPivotCaches>().All()[1].records.rows, testing::SizeIs(1));
}

TEST_F(PivotRecordsTest, LoadsFromAStream) {
  const auto stream = CreateMemoryStream(MakePivotPackage(kSales).ToZip());
  EXPECT_EQ(RowsIn(FilterMedium::OfStream(*stream)), kSalesRows);
}

TEST_F(PivotRecordsTest, RowsOutliveTheirFileAlsoWhenEncrypted) {
  const auto path = FileOf(MakePivotPackage(kSales));
  const auto medium = FilterMedium::OfPath(path);
  // Three passes over one path: plain to plain, plain to encrypted, and encrypted back to plain.
  // The file is deleted while the book is open, so the rows, which nobody has loaded, must come
  // from what the open file kept.
  for (const auto& password : {std::optional<WStr>(), std::optional<WStr>(u"secret"), {}}) {
    host::Book book;
    host::BookFile file(application_, book);
    file.Open(medium);
    ASSERT_TRUE(std::filesystem::remove(path));
    file.Sink().SetSavePassword(password);
    file.Save(medium);
    // The second save must find the rows again after the first has written to the same path.
    file.Save(medium);
    EXPECT_EQ(RowsIn(medium), kSalesRows);
  }
}

TEST_F(PivotRecordsTest, FailureOfTheSinkIsTheResult) {
  class RefusingSink final : public IPivotCacheRecordSink {
   public:
    void BeginRecord() override {}
    void AddValue(PivotValue) override {}
    void AddIndex(u32) override { Throw(kDamagedPart); }
    void EndRecord() override {}
    // Calls each field an index, as the first field of kSales is, so the load gets to AddIndex,
    // which throws, with its first value.
    PivotFieldKind GetNextFieldKind() const override { return {.isIndex = true}; }
  };
  const auto medium = FilterMedium::OfPath(FileOf(MakePivotPackage(kSales)));
  host::Book book;
  host::BookFile file(application_, book);
  file.Open(medium);
  const auto records =
      application_.Filter().CreateObject<IPivotCacheRecords>(IPivotCacheRecords::kClassId);
  const auto& id = book.Get<IPivotCaches>().All()[0].records.relationshipId;
  ASSERT_EQ(records->Init(medium, id, &file.Sink()), S_OK);
  RefusingSink sink;
  // What the sink throws comes back as the result of Load instead of passing through it. The
  // second pass uses the same object again after a load that failed.
  for (const bool withProgress : {false, true}) {
    EXPECT_EQ(records->Load(sink, withProgress), kDamagedPart);
  }
}

// Only the rows that do not read are left out: the others are saved, and counted, as they read.
TEST_F(PivotRecordsTest, DamagedRowIsLeftOutAndTheOthersAreSaved) {
  // Replaces one record of kSales.rows, or adds one past the end. Record 0 is the compact row and
  // records 1 to 5 are the spread one, so damage at 2 hits the index of the second row, and 6
  // gives that row a fifth value.
  const auto damaged = [](size_t row, Record record) {
    auto fixture = kSales;
    fixture.rows.resize(std::max(fixture.rows.size(), row + 1));
    fixture.rows[row] = std::move(record);
    return fixture;
  };
  const auto& compact = kSales.rows[0];
  const Records spread(kSales.rows.begin() + 1, kSales.rows.end());
  auto noRowReads = kSales;
  noRowReads.rows = {Record{BrtPCRRecord}.U32(9)};
  // Each file counts two rows in its definition; savedRowCount is what must be left both in the
  // loaded cache and in the saved file.
  const struct {
    PivotFixture file;
    u32 savedRowCount;
    Records savedRows;
  } kCases[] = {
      // An item past the field's two, in either form of row.
      {damaged(0, Record{BrtPCRRecord}.U32(2).F64(2.5).Raw("e807 0200 1d 00 00 00").Text(u"ok")), 1,
       spread},
      {damaged(2, Record{BrtPCDIIndex}.U32(2)), 1, {compact}},
      // A row of five values, a compact row cut short, and one with bytes to spare.
      {damaged(6, {BrtPCDIMissing}), 1, {compact}},
      {damaged(0, Record{BrtPCRRecord}.U32(1).F64(2.5).Raw("e807")), 1, spread},
      {damaged(0, Record{compact}.U32(0)), 1, spread},
      // The cache keeps its data, of no rows.
      {noRowReads, 0, {}},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& [fixture, rowCount, savedRows] = kCases[i];
    const auto medium = FilterMedium::OfPath(FileOf(MakePivotPackage(fixture)));
    host::Book book;
    host::BookFile opened(application_, book);
    opened.Open(medium);
    opened.LoadPivotRows(0, /*withProgress=*/false);
    EXPECT_EQ(book.Get<IPivotCaches>().All()[0].records.rows.size(), rowCount) << i;

    const auto saved = Save(book);
    EXPECT_EQ(
        saved.RecordsOf(kCacheRecordsPart),
        Nest(Record{BrtBeginPivotCacheRecords}.U32(rowCount), savedRows, BrtEndPivotCacheRecords))
        << i;
    const auto definition = saved.RecordsOf(kCachePart)[0].body;
    EXPECT_EQ(definition.at(3) & 1, 1) << i;  // the rows are saved with the book
    // The row count starts at byte 17, after eight bytes of head, eight of a number and one of
    // flags: 8 + 8 + 1. Its low byte is enough for counts this small.
    EXPECT_EQ(definition.at(17), rowCount) << i;
  }
  const auto sound = FilterMedium::OfPath(FileOf(MakePivotPackage(kSales)));
  host::Book book;
  // The file object is gone at the end of this statement and no rows were loaded, yet the save
  // below must give back the records unchanged.
  host::BookFile(application_, book).Open(sound);
  EXPECT_EQ(Save(book).RecordsOf(kCacheRecordsPart),
            MakePivotPackage(kSales).RecordsOf(kCacheRecordsPart));
}

// Rows that all read, in a part that is not laid out as the format has it, are saved anew: given
// back as they were, the part would be refused by the next reader.
TEST_F(PivotRecordsTest, RowsOfAPartOutOfShapeAreSavedAnew) {
  const auto sound = MakePivotPackage(kSales).RecordsOf(kCacheRecordsPart);
  // Works on a copy of the sound records, so that each case has one change and no other.
  const auto changed = [&](auto change) {
    auto records = sound;
    change(records);
    return records;
  };
  const Record begin = sound.front();
  const Record end = sound.back();
  const Records kCases[] = {
      // It counts more rows than it has, or fewer.
      changed([](Records& r) { r.front() = Record{BrtBeginPivotCacheRecords}.U32(3); }),
      changed([](Records& r) { r.front() = Record{BrtBeginPivotCacheRecords}.U32(1); }),
      // Its begin or end record is cut short or holds too much.
      changed([](Records& r) { r.front().body.pop_back(); }),
      changed([](Records& r) { r.front().U32(0); }),
      changed([](Records& r) { r.back().U32(0); }),
      // Either is missing, or comes twice.
      changed([](Records& r) { r.erase(r.begin()); }),
      changed([&](Records& r) { r.insert(r.begin(), begin); }),
      changed([&](Records& r) { r.push_back(end); }),
      // A block among the rows opens and does not close, or closes and does not open.
      changed([](Records& r) { r.insert(r.begin() + 1, Record{BrtFRTBegin}.U32(0x7FFFFFFF)); }),
      changed([](Records& r) { r.insert(r.end() - 1, Record{BrtACEnd}); }),
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    auto package = MakePivotPackage(kSales);
    package.Set(kCacheRecordsPart, kCases[i]);
    host::Book book;
    host::BookFile(application_, book).Open(FilterMedium::OfPath(FileOf(package)));
    const auto saved = Save(book);
    // The rows themselves are undamaged, so whatever the change was, the saved part must equal the
    // sound one, its count of two included.
    EXPECT_EQ(saved.RecordsOf(kCacheRecordsPart), sound) << i;
    EXPECT_EQ(saved.RecordsOf(kCachePart)[0].body.at(17), 2) << i;
  }
}

TEST_F(PivotRecordsTest, UnknownFileOrCacheFails) {
  const auto records =
      application_.Filter().CreateObject<IPivotCacheRecords>(IPivotCacheRecords::kClassId);
  const TempFolder folder;
  ComPtr<IStream> stream;
  EXPECT_EQ(records->Init(FilterMedium::OfPath(folder.PathOf(u"none")), u"rId3", nullptr), E_FAIL);
  ASSERT_EQ(records->Init(FilterMedium::OfPath(FileOf(MakePivotPackage())), u"rId1", nullptr),
            S_OK);
  EXPECT_EQ(records->GetRecordsStream(stream), E_FAIL);
}

TEST_F(PivotRecordsTest, WritesTheRowsOfACacheMadeInTheHost) {
  // The save picks the form of each row by itself: compact where the values have their fields'
  // types, as in the first row, and spread where they do not, as in the second.
  EXPECT_EQ(Save(*BookWith(SalesCache({.rows = kSalesRows}))).RecordsOf(kCacheRecordsPart),
            MakePivotPackage(kSales).RecordsOf(kCacheRecordsPart));
}

TEST_F(PivotRecordsTest, RowsThatTheHostCannotGiveFailTheSave) {
  // Rows that are still pending, and a row of one value for a cache of four fields. A bad row from
  // a file is left out, but one from the host fails the whole save.
  const PivotRecords kCases[] = {{.pending = true}, {.rows = {{PivotItemIndex{0}}}}};
  for (const auto& records : kCases) {
    const auto book = BookWith(SalesCache(records));
    EXPECT_EQ(ResultOf([&] { Save(*book); }), E_FAIL);
  }
}

TEST_F(PivotRecordsTest, CacheWithoutDataToSaveNamesNoRecords) {
  auto withoutData = SalesCache({.rows = kSalesRows});
  withoutData.saveData = false;
  // Neither kept from a file nor given by the host, the two rows cannot be saved.
  const auto withoutRows = SalesCache({});
  for (const auto& cache : {withoutData, withoutRows}) {
    const auto saved = Save(*BookWith(cache));
    EXPECT_THAT(saved.Related(kCachePart, PartKind::PivotCacheRecords), testing::IsEmpty());
    EXPECT_EQ(
        saved.RecordsOf(kCachePart)[0],
        (Record{BrtBeginPivotCacheDef, Hex("050304 10 ffffffff")}.F64(45000.5).U8(1).U32(2).Text(
            u"Ann")));
  }
}

// What differs from the cache above is the count: with zero, no rows are just what is expected, so
// there is data to save. The fourth byte of the definition turns from 10 to 11, and the flags
// before the count from 1 to 3, which goes with the relationship id added at the end.
TEST_F(PivotRecordsTest, CacheOfNoRowsSavesAnEmptyRecordsPart) {
  auto cache = SalesCache({});
  cache.recordCount = 0;
  const auto saved = Save(*BookWith(cache));
  EXPECT_EQ(saved.RecordsOf(kCachePart)[0],
            (Record{BrtBeginPivotCacheDef, Hex("050304 11 ffffffff")}
                 .F64(45000.5)
                 .U8(3)
                 .U32(0)
                 .Text(u"Ann")
                 .Text(u"rId1")));
  EXPECT_EQ(saved.RecordsOf(kCacheRecordsPart),
            (Records{Record{BrtBeginPivotCacheRecords}.U32(0), {BrtEndPivotCacheRecords}}));
}

TEST_F(PivotRecordsTest, FieldOfDatesAndNumbersHasNoCompactValues) {
  // Whether eight bytes in a compact row are a date or a number would be left to the reader.
  auto fixture = kSales;
  // 0x46 is the 0x42 of Price in kSales together with the 0x04 of its Day, so the field may hold
  // both numbers and dates.
  fixture.fields[1] = PlainField(u"Price", 0x46);
  fixture.rows = {{BrtPCRRecordDt},
                  Record{BrtPCDIIndex}.U32(1),
                  Record{BrtPCDINumber}.F64(2.5),
                  {BrtPCDIDatetime, Hex("e807 0200 1d 00 00 00")},
                  Record{BrtPCDIString}.Text(u"ok")};
  fixture.rowCount = 1;
  const std::vector<PivotRow> rows = {kSalesRows[0]};
  EXPECT_EQ(RowsIn(FilterMedium::OfPath(FileOf(MakePivotPackage(fixture)))), rows);
  EXPECT_EQ(Save(*BookWith(SalesCache({.rows = rows}, fixture))).RecordsOf(kCacheRecordsPart),
            MakePivotPackage(fixture).RecordsOf(kCacheRecordsPart));
}

TEST(PivotRecordsPart, CannotBeMultipliedByListingItsCacheOverAndOver) {
  auto package = MakePivotPackage();
  const auto entry = FirstOf(package.RecordsOf(kWorkbookPart), BrtBeginPivotCacheID);
  Records entries;
  for (u32 id = 1; id <= 100; ++id) {
    entries.push_back(entry);
    // Overwrites the id in the first four bytes of the copy and leaves the relationship after it,
    // so a hundred different ids lead to the same part.
    std::copy_n(Record{}.U32(id).body.begin(), sizeof(u32), entries.back().body.begin());
  }
  AppendToWorkbook(package, entries);
  EXPECT_EQ(ResultOf([&] { Open(package); }), kLimitExceeded);
}

// The same cache listed again, as a file with its list entry repeated has it, is one cache; read
// twice, it was saved as two, and the save of that as something else again.
TEST(PivotRecordsPart, ACacheListedTwiceIsOneCache) {
  auto package = MakePivotPackage();
  const auto entry = FirstOf(package.RecordsOf(kWorkbookPart), BrtBeginPivotCacheID);
  // Here the id repeats as well, which is what tells a harmless repetition from the hundred caches
  // of the test above.
  AppendToWorkbook(package, Records(100, entry));
  const auto book = Open(package);
  EXPECT_EQ(book->Get<IPivotCaches>().All().size(), 1u);
  EXPECT_EQ(AllOf(Save(*book).RecordsOf(kWorkbookPart), BrtBeginPivotCacheID).size(), 1u);
}

}  // namespace
}  // namespace test
