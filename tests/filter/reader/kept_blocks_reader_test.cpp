/*
 * Checks blocks of sheet records that are carried through a save whole: cell watches, smart tags,
 * scenarios and web publishing items. Each block is a list of records from its begin to its end,
 * and lists are joined with + to make up a sheet. The tests cover a whole block, one without its
 * end, and one whose inner begins and ends do not match. Margins or watches placed after a bad
 * block show that the reader goes on with the rest of the sheet.
 */
#include <gmock/gmock.h>

#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

/// C5 in the watch window, and a smart tag of type 1 with one property on B1, as Excel writes them.
const Records kWatches = {
    {BrtBeginCellWatches}, Record{BrtCellWatch}.U32(4).U32(2), {BrtEndCellWatches}};
// Three levels deep: the sheet's tags, a cell's tags and one tag with its property. The cases
// below take records out by index, so a record added here shifts what they remove.
const Records kSmartTags = {{BrtBeginSmartTags},
                            Record{BrtBeginCellSmartTags}.U32(0).U32(1),
                            Record{BrtBeginCellSmartTag}.U32(1).U16(0),
                            Record{BrtCellSmartTagProperty}.Text(u"Year").Text(u"2014"),
                            {BrtEndCellSmartTag},
                            {BrtEndCellSmartTags},
                            {BrtEndSmartTags}};
/// A scenario that sets B2 to 10, with C4 as its result.
const Records kScenarios = {Record{BrtBeginScenMan}.U16(0).U16(0).U32(1).Rfx(3, 3, 2, 2),
                            Record{BrtBeginSct}.U16(1).U16(0).Text(u"High").NoText().Text(u"Me"),
                            Record{BrtSlc}.U32(1).U32(1).Text(u"10"),
                            {BrtEndSct},
                            {BrtEndScenMan}};
/// The sheet, published as a web page to a file.
const Records kWebPublishing = {
    {BrtBeginWebPubItems},
    Record{BrtBeginWebPubItem}.U32(1).U32(0).Text(u"Sheet1").Text(u"C:\\Web\\page.htm"),
    {BrtEndWebPubItem},
    {BrtEndWebPubItems}};
// An ordinary record that is no part of a block. Its values coming back show that reading went on
// after a block that was dropped.
const Record kMargins = Record{BrtMargins}.F64(0.7).F64(0.7).F64(0.75).F64(0.75).F64(0.3).F64(0.3);

// Gives the index of the first record of the type, or the size of the list if there is none.
size_t PlaceOf(const Records& records, u16 type) {
  return std::ranges::find(records, type, &Record::type) - records.begin();
}

TEST(KeptBlocks, ComeBackInTheirPlace) {
  const Records filter = {Record{BrtBeginAFilter}.Rfx(0, 9, 0, 1), {BrtEndAFilter}};
  // The stored order is deliberately not the expected one: web publishing comes first here and has
  // to come last, and the scenarios the other way round.
  const auto saved =
      ResaveSheet(kWebPublishing + Records{kMargins} + kSmartTags + filter + kWatches + kScenarios);
  EXPECT_EQ(Block(saved, BrtBeginCellWatches, BrtEndCellWatches), kWatches);
  EXPECT_EQ(Block(saved, BrtBeginSmartTags, BrtEndSmartTags), kSmartTags);
  EXPECT_EQ(Block(saved, BrtBeginScenMan, BrtEndScenMan), kScenarios);
  EXPECT_EQ(Block(saved, BrtBeginWebPubItems, BrtEndWebPubItems), kWebPublishing);
  // In the order that the format gives, whatever the file's.
  const std::vector places = {
      PlaceOf(saved, BrtEndScenMan),     PlaceOf(saved, BrtBeginAFilter),
      PlaceOf(saved, BrtMargins),        PlaceOf(saved, BrtBeginCellWatches),
      PlaceOf(saved, BrtEndCellWatches), PlaceOf(saved, BrtBeginSmartTags),
      PlaceOf(saved, BrtEndSmartTags),   PlaceOf(saved, BrtBeginWebPubItems),
      PlaceOf(saved, BrtEndWebPubItems), PlaceOf(saved, BrtEndSheet)};
  // A missing record has the place saved.size(), and equal places still count as sorted, so this
  // check alone could pass with records missing at the end. If one is missing, the sorted order
  // forces the last place up to the size too, which the next check rules out.
  EXPECT_TRUE(std::ranges::is_sorted(places));
  EXPECT_LT(places.back(), saved.size());
}

TEST(KeptBlocks, ThatAreCutShortAreDroppedAndWhatFollowsIsRead) {
  const Records cutWatches = {{BrtBeginCellWatches}, Record{BrtCellWatch}.U32(4).U32(2)};
  // Only the outermost end is cut off. The inner blocks are complete, so the block is dropped for
  // its own missing end.
  const Records cutTags(kSmartTags.begin(), kSmartTags.end() - 1);
  const Records cutScenarios(kScenarios.begin(), kScenarios.end() - 1);
  for (const auto& cut : {cutWatches, cutTags, cutScenarios}) {
    const auto saved = ResaveSheet(cut + Records{kMargins});
    EXPECT_EQ(AllOf(saved, BrtCellWatch), Records());
    EXPECT_EQ(AllOf(saved, BrtBeginSmartTags), Records());
    EXPECT_EQ(AllOf(saved, BrtBeginScenMan), Records());
    EXPECT_EQ(FirstOf(saved, BrtMargins), kMargins);
  }
}

// The blocks are given back as they were read, so the ends inside one must close what they end.
TEST(KeptBlocks, WhoseInnerBlocksDoNotNestAreDropped) {
  // Takes a copy of the block with the record at the given index removed. The constants themselves
  // stay whole for the later cases.
  const auto without = [](const Records& block, size_t place) {
    auto records = block;
    records.erase(records.begin() + static_cast<ptrdiff_t>(place));
    return records;
  };
  // Puts a second copy of a record beside the first, so that a begin opens twice or an end closes
  // twice.
  const auto repeating = [](const Records& block, size_t place) {
    auto records = block;
    records.insert(records.begin() + static_cast<ptrdiff_t>(place), block[place]);
    return records;
  };
  // For the smart tags, 1 and 2 are the inner begins, and 4 and 5 the inner ends. For the
  // scenarios, 1 and 3 are the begin and end of the one scenario, and for web publishing, 2 is the
  // item's end. The outermost begin and end are present in every case, so only the nesting is
  // wrong.
  const Records kCases[] = {
      without(kSmartTags, 1), without(kSmartTags, 2),   without(kSmartTags, 4),
      without(kSmartTags, 5), repeating(kSmartTags, 2), repeating(kSmartTags, 4),
      without(kScenarios, 1), without(kScenarios, 3),   without(kWebPublishing, 2),
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto saved = ResaveSheet(kCases[i] + kWatches + Records{kMargins});
    EXPECT_EQ(AllOf(saved, BrtBeginSmartTags), Records()) << i;
    EXPECT_EQ(AllOf(saved, BrtBeginScenMan), Records()) << i;
    EXPECT_EQ(AllOf(saved, BrtBeginWebPubItems), Records()) << i;
    // The watches follow directly after the bad block, so the reader must find the right end of
    // that block and neither swallow the next one nor drop it.
    EXPECT_EQ(Block(saved, BrtBeginCellWatches, BrtEndCellWatches), kWatches) << i;
    EXPECT_EQ(FirstOf(saved, BrtMargins), kMargins) << i;
  }
}

}  // namespace
}  // namespace test
