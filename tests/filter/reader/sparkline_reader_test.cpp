#include <gmock/gmock.h>

#include "sdk/sparklines.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

/// `word` is the one in front of the formula, which writers usually fill with 2.
Record WithFormula(Record record, u32 word = 2) {
  return record.U32(1).U32(word).U32(15).U32(0).Raw("3b 0000 00000000 00000000 00c0 03c0");
}

/// The colours are shades of red, numbered in the order of the record.
Record WithSettings(Record record, u16 flags, double maximum, double minimum, u32 type) {
  record.U16(flags);
  for (u32 red = 1; red <= 8; ++red) record.U32(5).U8(red).Raw("00 00 ff");
  return record.F64(maximum).F64(minimum).F64(1.5).U32(type);
}

Record PlainGroup() { return WithSettings(Record{BrtBeginSparklineGroup}.U32(0), 0x3004, 0, 0, 0); }

Record SparklineAt(u32 row, u32 flags = 2, u32 rangeFlags = 2) {
  return Record{BrtSparkline}.U32(flags).U32(1).U32(rangeFlags).U32(1).Rfx(row, row, 4, 4);
}

Records GroupOf(const Record& settings, const Records& sparklines) {
  return Records{settings, {BrtBeginSparklines}} + sparklines +
         Records{{BrtEndSparklines}, {BrtEndSparklineGroup}};
}

Records BlockOf(const Records& groups) {
  return Records{Record{BrtFRTBegin}.U32(0x0E02), {BrtBeginSparklineGroups}} + groups +
         Records{{BrtEndSparklineGroups}, {BrtFRTEnd}};
}

TEST(Sparklines, ComeBackAsTheyWere) {
  const auto dated =
      WithSettings(WithFormula(Record{BrtBeginSparklineGroup}.U32(4)), 0xC313, 5.5, 0, 2);
  // Bits of the headers that say nothing of ranges and formulas, the flags of a list of ranges,
  // and the value of a bound that is not set by hand, as a file had them.
  const auto kept =
      WithSettings(Record{BrtBeginSparklineGroup}.U32(0x8000'0000), 0x3004, 7.25, 0, 0);
  // The words in front of the formulas of a group's dates and of a sparkline's data, as read.
  const auto unusualWords =
      WithSettings(WithFormula(Record{BrtBeginSparklineGroup}.U32(4), 0), 0xC313, 5.5, 0, 2);
  const auto block =
      BlockOf(GroupOf(dated, {WithFormula(SparklineAt(0, 6)), SparklineAt(1)}) +
              GroupOf(PlainGroup(), {SparklineAt(2), SparklineAt(4, 2, 0x0B)}) +
              GroupOf(kept, {SparklineAt(3, 0x0001'0002)}) +
              GroupOf(unusualWords, {WithFormula(SparklineAt(5, 6), 0x8002), SparklineAt(6)}));
  const auto book =
      Open(MakePackage({.sheets = {{.after = block}}, .afterSheets = ReferenceToSheet(0)}));

  const auto& group = book->Sheet(0).Get<ISparklineGroups>().All().front();
  EXPECT_EQ(group.type, SparklineType::WinLoss);
  EXPECT_EQ(group.emptyCells, SparklineEmptyCells::Gap);
  EXPECT_EQ(group.maximum.scaling, SparklineScaling::Manual);
  EXPECT_EQ(group.maximum.manualValue, 5.5);
  EXPECT_EQ(group.minimum.scaling, SparklineScaling::Group);
  EXPECT_TRUE(group.high.shown && group.negative.shown && !group.low.shown);
  EXPECT_EQ(group.high.color, XlsbColor::Rgb(0x070000));
  EXPECT_EQ(Block(Save(*book).RecordsOf(kSheetPart), BrtFRTBegin, BrtFRTEnd), block);
}

TEST(Sparklines, OutOfPlaceOrMalformedAreLeftOut) {
  const auto sound = GroupOf(PlainGroup(), {SparklineAt(0)});
  const auto inTwoCells =
      Record{BrtSparkline}.U32(2).U32(1).U32(2).U32(2).Rfx(0, 0, 0, 0).Rfx(1, 1, 1, 1);
  const auto cutFormula = SparklineAt(3, 6).U32(1).U32(2).I32(-1).I32(-1);
  const auto saved =
      ResaveSheet(sound + BlockOf(Records{SparklineAt(1)} +
                                  GroupOf(PlainGroup(), {inTwoCells, cutFormula}) + sound));
  EXPECT_EQ(Block(saved, BrtFRTBegin, BrtFRTEnd), BlockOf(sound));
}

}  // namespace
}  // namespace test
