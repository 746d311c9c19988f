#include <gmock/gmock.h>

#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

/// C5 in the watch window, and a smart tag of type 1 with one property on B1, as Excel writes them.
const Records kWatches = {
    {BrtBeginCellWatches}, Record{BrtCellWatch}.U32(4).U32(2), {BrtEndCellWatches}};
const Records kSmartTags = {{BrtBeginSmartTags},
                            Record{BrtBeginCellSmartTags}.U32(0).U32(1),
                            Record{BrtBeginCellSmartTag}.U32(1).U16(0),
                            Record{BrtCellSmartTagProperty}.Text(u"Year").Text(u"2014"),
                            {BrtEndCellSmartTag},
                            {BrtEndCellSmartTags},
                            {BrtEndSmartTags}};
const Record kMargins = Record{BrtMargins}.F64(0.7).F64(0.7).F64(0.75).F64(0.75).F64(0.3).F64(0.3);

size_t PlaceOf(const Records& records, u16 type) {
  return std::ranges::find(records, type, &Record::type) - records.begin();
}

TEST(KeptBlocks, WatchesAndSmartTagsComeBackInTheirPlace) {
  const auto saved = ResaveSheet(Records{kMargins} + kSmartTags + kWatches);
  EXPECT_EQ(Block(saved, BrtBeginCellWatches, BrtEndCellWatches), kWatches);
  EXPECT_EQ(Block(saved, BrtBeginSmartTags, BrtEndSmartTags), kSmartTags);
  // After the page setup, and the watches before the smart tags, whatever the file's order.
  EXPECT_LT(PlaceOf(saved, BrtMargins), PlaceOf(saved, BrtBeginCellWatches));
  EXPECT_LT(PlaceOf(saved, BrtEndCellWatches), PlaceOf(saved, BrtBeginSmartTags));
}

TEST(KeptBlocks, ThatAreCutShortAreDroppedAndWhatFollowsIsRead) {
  const Records cutWatches = {{BrtBeginCellWatches}, Record{BrtCellWatch}.U32(4).U32(2)};
  const Records cutTags(kSmartTags.begin(), kSmartTags.end() - 1);
  for (const auto& cut : {cutWatches, cutTags}) {
    const auto saved = ResaveSheet(cut + Records{kMargins});
    EXPECT_EQ(AllOf(saved, BrtCellWatch), Records());
    EXPECT_EQ(AllOf(saved, BrtBeginSmartTags), Records());
    EXPECT_EQ(FirstOf(saved, BrtMargins), kMargins);
  }
}

}  // namespace
}  // namespace test
