/*
 * Tests that the protection of a sheet and of its ranges survives reading and saving, both in the
 * records with a named hash algorithm and in the older ones with a 16-bit hash. Builders append
 * the parts that the record kinds share, so the two forms of one setting can be made from the same
 * input. Tests read the result through ISheetProtection, compare the saved records, or do both.
 * Chart sheets, pairs of records in either order and damaged ranges are covered as well.
 */
#include <gmock/gmock.h>

#include "sdk/sheet_protection.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

/// An access list with one entry, for everyone.
const Bytes kDescriptor =
    Hex("01 00 0480 00000000 00000000 00000000 14000000"
        "02 00 1c00 0100 0000  00 00 1400 01000000 01 01 000000000001 00000000");

// Each digit becomes a 32-bit word, 1 or 0, in the order of the string. A worksheet's record takes
// 16 of them and a chart sheet's takes 2.
Record WithSwitches(Record record, std::string_view switches) {
  for (const auto digit : switches) record.U32(digit == '1');
  return record;
}

// Both byte strings have their length in front, 2 and 1 here, and must keep it in step with the
// bytes if they are changed.
Record WithHash(Record record) {
  return record.U32(2).Raw("aa bb").U32(1).Raw("cc").Text(u"SHA-256");
}

// The leading 1 is the number of areas, followed by rows 1 to lastRow of columns 2 and 3. An empty
// descriptor is written as a length of 0 with no bytes after it.
Record WithRange(Record record, WStrView title, ByteView descriptor = {}, u32 lastRow = 9) {
  record.U32(1).Rfx(1, lastRow, 2, 3).Text(title);
  return record.U32(static_cast<u32>(descriptor.size())).Raw(descriptor);
}

Record LegacyRange(WStrView title, ByteView descriptor = {}, u32 lastRow = 9) {
  return WithRange(Record{BrtRangeProtection}.U16(0), title, descriptor, lastRow);
}

TEST(SheetProtection, KeepsPasswordsAndWhatIsAllowed) {
  constexpr auto kSwitches = "1010000100001001";
  // The same switches go into both records, so they agree on each setting. The ones stand at
  // positions 0, 2, 7, 12 and 15, counted from 0.
  const Records records = {
      WithHash(WithSwitches(Record{BrtSheetProtectionIso}.U32(1000), kSwitches)),
      WithSwitches(Record{BrtSheetProtection}.U16(0xCAFE), kSwitches)};
  const auto book = Open(PackageWithSheetRecords(records));
  const auto& read = book->Sheet(0).Get<ISheetProtection>().Protection();
  EXPECT_TRUE(read.locked && read.editScenarios && read.insertRows && read.sort);
  EXPECT_FALSE(read.editObjects || read.selectLockedCells || read.insertColumns);
  // Comparing the whole stretch from one record to the other also checks that the hashed record
  // comes first and that nothing stands between them.
  EXPECT_EQ(Block(Save(*book).RecordsOf(kSheetPart), BrtSheetProtectionIso, BrtSheetProtection),
            records);
}

// A word's bits besides the setting's own, as files have them, in either record.
TEST(SheetProtection, KeepsTheWordsOfItsSettingsAsRead) {
  // The lowest bit alone decides a setting: 0x11 reads as locked, while 0x10 and 0x0100 leave
  // editObjects off. The extra bits differ between the two records, so neither can be rebuilt from
  // the other.
  auto hashed = Record{BrtSheetProtectionIso}.U32(1000).U32(0x11).U32(0x10);
  auto legacy = Record{BrtSheetProtection}.U16(0).U32(0x01).U32(0x0100);
  // The first two words are already written, so the loop adds the other 14. The last,
  // selectUnlockedCells, is on and has a high bit set besides.
  for (int i = 2; i < 16; ++i) {
    hashed.U32(i == 15 ? 0x80000001 : 0);
    legacy.U32(i == 15 ? 0x01000001 : 0);
  }
  const Records records = {WithHash(hashed), legacy};
  const auto book = Open(PackageWithSheetRecords(records));
  const auto& read = book->Sheet(0).Get<ISheetProtection>().Protection();
  EXPECT_TRUE(read.locked && !read.editObjects && read.selectUnlockedCells);
  EXPECT_EQ(Block(Save(*book).RecordsOf(kSheetPart), BrtSheetProtectionIso, BrtSheetProtection),
            records);
}

TEST(SheetProtection, FillsInWhatAChartSheetDoesNotSay) {
  // A chart sheet gives the first two switches, 1 and 0. The other 14 are filled in as off, except
  // those at positions 2, 11 and 15.
  constexpr auto kSwitches = "1010000000010001";
  const auto saved = ResaveSheet({WithHash(WithSwitches(Record{BrtCsProtectionIso}.U32(5), "10")),
                                  WithSwitches(Record{BrtCsProtection}.U16(7), "10")});
  EXPECT_EQ(Block(saved, BrtSheetProtectionIso, BrtSheetProtection),
            (Records{WithHash(WithSwitches(Record{BrtSheetProtectionIso}.U32(5), kSwitches)),
                     WithSwitches(Record{BrtSheetProtection}.U16(7), kSwitches)}));
}

// The record for older readers follows its hashed range, or all the hashed ones.
TEST(SheetProtection, PairsEachHashedRangeWithItsLegacyRecord) {
  const auto hashed = [](WStrView title) {
    return WithHash(WithRange(Record{BrtRangeProtectionIso}.U32(1000), title, kDescriptor));
  };
  const auto plain = WithRange(Record{BrtRangeProtection}.U16(0xBEEF), u"Plain");
  const auto legacy = [](WStrView title, u16 hash) {
    return WithRange(Record{BrtRangeProtection}.U16(hash), title, kDescriptor);
  };
  // It shares its title with the second hashed range but ends at row 8 instead of 9, so the title
  // alone must not make them a pair.
  const auto other = WithRange(Record{BrtRangeProtection}.U16(0), u"Second", kDescriptor, 8);
  const Records paired = {hashed(u"First"), legacy(u"First", 0x1111), hashed(u"Second"),
                          legacy(u"Second", 0x2222)};
  const Records grouped = {hashed(u"First"), hashed(u"Second"), legacy(u"First", 0x1111),
                           legacy(u"Second", 0x2222)};
  // Four records must give two ranges in either order. The hash 0x2222 shows that the second older
  // record went to the range of its own title, not to the nearest one.
  for (const auto& records : {paired, grouped}) {
    const auto book = Open(PackageWithSheetRecords(records));
    const auto ranges = book->Sheet(0).Get<ISheetProtection>().ProtectedRanges();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[1].title, u"Second");
    EXPECT_EQ(ranges[1].legacyHash, 0x2222);
    EXPECT_EQ(AllOf(Save(*book).RecordsOf(kSheetPart), BrtRangeProtection),
              (Records{legacy(u"First", 0x1111), legacy(u"Second", 0x2222)}));
  }

  // One that is not told again keeps a hash of none; a record of other cells is a range of its own.
  const auto saved = ResaveSheet(
      {hashed(u"Paired"), legacy(u"Paired", 0), hashed(u"Second"), {BrtACEnd}, plain, other});
  // The hashed range "Second" came without an older record and is given one with hash 0. "Plain"
  // and the range that ends at row 8 have no hashed record and gain none.
  EXPECT_EQ(Block(saved, BrtRangeProtectionIso, BrtEndSheet), (Records{hashed(u"Paired"),
                                                                       legacy(u"Paired", 0),
                                                                       hashed(u"Second"),
                                                                       legacy(u"Second", 0),
                                                                       plain,
                                                                       other,
                                                                       {BrtEndSheet}}));
}

TEST(SheetProtection, DropsWhatIsUnsoundInARange) {
  // "Cut" states its shortened length correctly, so the damage lies inside the descriptor; "Huge"
  // claims 0xFFFFFFFF bytes and has one. Both ranges stay but lose the descriptor. "Off", with an
  // area that runs past the last column, and "Empty", with no area, go altogether.
  const auto saved = ResaveSheet({
      LegacyRange(u"Cut", ByteView(kDescriptor).first(kDescriptor.size() - 1)),
      Record{BrtRangeProtection}.U16(0).U32(1).Rfx(1, 9, 2, 3).Text(u"Huge").I32(-1).U8(1),
      Record{BrtRangeProtection}
          .U16(0)
          .U32(2)
          .Rfx(1, 9, 2, 3)
          .Rfx(0, 0, 0, kColumnCount)
          .Text(u"Off"),
      LegacyRange(u"Long", {}, kRowCount),
      Record{BrtRangeProtection}.U16(0).U32(0).Text(u"Empty").U32(0),
  });
  // "Long" ended one row past the grid and is cut back to the last row instead of being dropped.
  EXPECT_EQ(AllOf(saved, BrtRangeProtection), (Records{LegacyRange(u"Cut"), LegacyRange(u"Huge"),
                                                       LegacyRange(u"Long", {}, kLastRow)}));
}

}  // namespace
}  // namespace test
