#include <gmock/gmock.h>

#include "sdk/page_setup.h"
#include "sdk/sheet_layout.h"
#include "sdk/sheet_protection.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

using testing::Contains;
using testing::Not;

// Records that other programs may leave out of a sheet. A reader then takes an unlocked sheet,
// nothing centred nor printed besides the cells, the default margins, and the default rows and
// columns without an outline.
constexpr u16 kLeftOut[] = {BrtSheetProtection, BrtPrintOptions, BrtMargins, BrtWsFmtInfo};

/// The legacy verifier, then a word for each setting in the record's order: 1 where it is on.
Record Protection(u16 hash, std::string_view switches) {
  Record record{BrtSheetProtection};
  record.U16(hash);
  for (const auto on : switches) record.U32(on == '1' ? 1 : 0);
  return record;
}

TEST(LeftOutSheetRecords, StayOutOfASave) {
  // The descent of the default row's text has a record of its own, which stays.
  const Records descent = {
      {BrtACBegin, Hex("0100 020e0080")}, Record{BrtWsFmtInfoEx14}.U16(5), {BrtACEnd}};
  const auto saved = Resave(MakePackage({.sheets = {{.before = descent}}})).RecordsOf(kSheetPart);
  for (const auto type : kLeftOut) EXPECT_THAT(TypesOf(saved), Not(Contains(type))) << type;
  EXPECT_EQ(Block(saved, BrtACBegin, BrtACEnd), descent);
}

TEST(LeftOutSheetRecords, ComeBackOnceTheSheetHoldsOtherSettings) {
  struct Case {
    void (*change)(host::Sheet&);
    Record expected;
  };
  const Case cases[] = {
      {[](host::Sheet& sheet) { sheet.Get<ISheetProtection>().SetProtection({.locked = true}); },
       Protection(0, "1110000000010001")},
      {[](host::Sheet& sheet) {
         sheet.Get<IPageSetup>().SetSettings({.options = {.headings = true}});
       },
       // Headings, and the gridlines' setting given.
       Record{BrtPrintOptions}.U16(0x14)},
      {[](host::Sheet& sheet) {
         sheet.Get<IPageSetup>().SetSettings({.margins = {1, 2, 3, 4, 5, 6}});
       },
       Record{BrtMargins}.F64(1).F64(2).F64(3).F64(4).F64(5).F64(6)},
      {[](host::Sheet& sheet) {
         sheet.Get<ISheetLayout>().SetDefaultColumn({.width = 2560, .digits = 10});
       },
       Record{BrtWsFmtInfo}.U32(2560).U16(10).U16(300).U16(0).U8(0).U8(0)},
  };
  for (const auto& [change, expected] : cases) {
    const auto book = Open(PackageWithSheetRecords({}));
    change(book->Sheet(0));
    const auto saved = Save(*book).RecordsOf(kSheetPart);
    EXPECT_EQ(AllOf(saved, expected.type), Records{expected});
  }
}

// The record holds the deepest outline of the rows and of the columns, which a reader takes as none
// without it.
TEST(LeftOutSheetRecords, DefaultRowsAndColumnsComeBackWithAnOutline) {
  const auto book = Open(PackageWithSheetRecords({}));
  book->Sheet(0).Get<ISheetLayout>().SetRows({.first = 1, .last = 3, .info = {.outlineLevel = 2}});
  const auto saved = AllOf(Save(*book).RecordsOf(kSheetPart), BrtWsFmtInfo);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(Bytes(saved[0].body.begin() + 10, saved[0].body.end()), Hex("02 00"));
}

TEST(LeftOutSheetRecords, AreWrittenForASheetMadeHere) {
  host::Book book;
  book.AddSheet(u"Only", 0);
  const auto saved = TypesOf(Save(book).RecordsOf(kSheetPart));
  for (const auto type : kLeftOut) EXPECT_THAT(saved, Contains(type)) << type;
}

}  // namespace
}  // namespace test
