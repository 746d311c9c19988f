#include "host/workbook/sheet_settings.h"

#include <gmock/gmock.h>

#include "platform/text.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

/// Sheet properties with a tab of theme colour 4, whose red the file fills as it likes.
Record TabColour(u8 red) {
  return Record{BrtWsProp}.Raw("c90402 07 04 0000").U8(red).Raw("000000").I32(-1).I32(-1).Text(u"");
}

Record Margins(double left) {
  return Record{BrtMargins}.F64(left).F64(0.7).F64(0.75).F64(0.75).F64(0.3).F64(0.3);
}

// The book shares the settings of a sheet with the sheet before it where they are alike, which
// their comparison does not tell: it takes a negative zero for zero, and a colour for its bytes.
TEST(SheetSettings, SheetsSpelledApartKeepTheirOwn) {
  const std::vector<std::pair<Record, Record>> spellings = {
      {TabColour(0), Margins(0.0)},
      {TabColour(0x11), Margins(-0.0)},
      {TabColour(0), Margins(0.0)},
  };
  WorkbookFixture workbook;
  workbook.sheets.clear();
  for (const auto& [properties, margins] : spellings) {
    workbook.sheets.push_back({.name = u"S" + IntToText(workbook.sheets.size() + 1),
                               .before = {properties},
                               .after = {margins}});
  }
  const auto saved = Resave(MakePackage(workbook));
  for (size_t i = 0; i < spellings.size(); ++i) {
    SCOPED_TRACE(i);
    const auto records = saved.RecordsOf(SheetPartName(static_cast<int>(i + 1)));
    EXPECT_EQ(FirstOf(records, BrtWsProp), spellings[i].first);
    EXPECT_EQ(FirstOf(records, BrtMargins), spellings[i].second);
  }
}

TEST(SheetSettings, ASheetChangedAloneLeavesThoseItSharedWith) {
  WorkbookFixture workbook;
  workbook.sheets = {{.name = u"A", .after = {Margins(0.5)}},
                     {.name = u"B", .after = {Margins(0.5)}}};
  const auto book = Open(MakePackage(workbook));
  auto& page = book->Sheet(0).Get<IPageSetup>();
  auto settings = page.Settings();
  settings.margins.left = 2;
  page.SetSettings(settings);
  EXPECT_EQ(book->Sheet(0).Get<IPageSetup>().Settings().margins.left, 2);
  EXPECT_EQ(book->Sheet(1).Get<IPageSetup>().Settings().margins.left, 0.5);
}

}  // namespace
}  // namespace test
