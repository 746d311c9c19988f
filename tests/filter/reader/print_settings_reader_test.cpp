/*
 * Round-trips the print settings of a sheet: options, margins, page setup, headers and footers,
 * page breaks and the printer's own settings. Tests store raw records, open or resave the package
 * and compare the saved records, some also looking at the settings in between. What was read from
 * a file mostly comes back as it was, odd values included, while settings made through IPageSetup
 * are translated as they are written. The printer's settings are a part of their own, which the
 * page setup record names by relationship id.
 */
#include <gmock/gmock.h>

#include "platform/text.h"
#include "sdk/page_setup.h"
#include "sdk/range.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

// The fixed values are a horizontal resolution of 600, a vertical one of 300 and one copy. The
// record ends with an absent id, so it names no printer settings.
Record Page(u32 paper, u32 scale, i32 firstPage, u16 flags, u32 wide = 1, u32 high = 1) {
  auto page = Record{BrtPageSetup}.U32(paper).U32(scale).U32(600).U32(300).U32(1).I32(firstPage);
  return page.U32(wide).U32(high).U16(flags).NoText();
}

// The words are the position, the first and last row or column that the break spans, then whether
// the user set it and whether a pivot table did. The position is one more than the index in a
// PageBreak, so 20 is read as 19.
Record Break(u32 position, u32 last) {
  return Record{BrtBrk}.U32(position).U32(0).U32(last).U32(1).U32(0);
}

// Fills the first two of the six texts, the header and footer of odd pages. Those of even and
// first pages are absent, which is not the same as empty.
Record OddPageTexts(WStrView header, WStrView footer, u16 flags = 0x0C) {
  auto texts = Record{BrtBeginHeaderFooter}.U16(flags).Text(header).Text(footer);
  return texts.NoText().NoText().NoText().NoText();
}

TEST(PrintSettings, ComeBackAsTheyWere) {
  // The records stand in the order in which a save writes them, because the last check compares
  // the whole run from the print options to the end of the column breaks.
  const Records records = {
      Record{BrtPrintOptions}.U16(0x15),
      Record{BrtMargins}.F64(0.1).F64(0.2).F64(0.3).F64(0.4).F64(0.5).F64(0.6),
      Page(8, 75, 5, 0x05AB, 2, 3),
      Record{BrtBeginHeaderFooter}
          .U16(3)
          .Text(u"&LPage &P&R&D")
          .NoText()
          .NoText()
          .Text(u"&CQ&&R")
          .Text(u"&RFirst")
          .NoText(),
      {BrtEndHeaderFooter},
      Record{BrtBeginRwBrk}.U32(1).U32(1),
      Break(20, kLastColumn),
      {BrtEndRwBrk},
      Record{BrtBeginColBrk}.U32(1).U32(1),
      Break(4, kLastRow),
      {BrtEndColBrk},
  };
  const auto book = Open(PackageWithSheetRecords(records));
  const auto& settings = book->Sheet(0).Get<IPageSetup>().Settings();
  // The settings hold the flags twice, as single members and as the whole word that was read. The
  // word is what lets bits without a member come back.
  EXPECT_EQ(settings.options,
            (PrintOptions{.centreHorizontally = true, .headings = true, .flagsAsRead = 0x15}));
  EXPECT_EQ(settings.margins, (PageMargins{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
  EXPECT_EQ(settings.page, (PageSetupBlock{.paperSize = 8,
                                           .portrait = false,
                                           .scale = 75,
                                           .pagesWide = 2,
                                           .pagesHigh = 3,
                                           .horizontalResolution = 600,
                                           .verticalResolution = 300,
                                           .firstPageNumber = 5,
                                           .downThenOver = false,
                                           .blackAndWhite = true,
                                           .comments = PrintedComments::AtEnd,
                                           .errors = PrintedErrors::Dash,
                                           .flagsAsRead = 0x05AB}));
  // The fourth text is the even footer. Its doubled ampersand is a literal one, so the R after it
  // does not begin a right section, and the text is kept with both ampersands.
  EXPECT_EQ(settings.texts.evenPages.footer.centre, u"Q&&R");
  EXPECT_THAT(settings.rowBreaks,
              testing::ElementsAre(PageBreak{19, 0, kLastColumn, true, false, 1, 0}));
  EXPECT_EQ(Block(Save(*book).RecordsOf(kSheetPart), BrtPrintOptions, BrtEndColBrk), records);
}

TEST(PrintSettings, RepairsAPageSetupAndReadsAChartSheets) {
  // An unset paper size, an unused first page number and place of comments, four copies, and
  // bits 2 and 6, which have no member, come back.
  auto copies = Record{BrtPageSetup}.U32(9).U32(100).U32(600).U32(300).U32(4).I32(-1);
  copies.U32(1).U32(1).U16(0x0044).NoText();
  // Each pair has the stored record and the one expected back. Paper size 40000 is out of range
  // and becomes 9, while the scale and flags beside it stay. The chart sheet's record has no scale
  // and gets 100, and its flags move to the places of a worksheet's, from 0x35 to 0x9A. Its rId1
  // leads to no part here, so the saved id is absent.
  const std::pair<Record, Record> cases[] = {
      {Page(0, 0, 7, 0x0100), Page(0, 0, 7, 0x0100)},
      {copies, copies},
      {Page(40000, 50, 0, 0x0020), Page(9, 50, 0, 0x0020)},
      {Record{BrtCsPageSetup}.U32(8).U32(600).U32(300).U32(1).U16(4).U16(0x35).Text(u"rId1"),
       Page(8, 100, 4, 0x009A)},
  };
  for (const auto& [stored, saved] : cases) {
    EXPECT_EQ(FirstOf(ResaveSheet({stored}), BrtPageSetup), saved);
  }
}

TEST(PrintSettings, KeepsThePrintersOwnSettings) {
  const auto devmode = Hex("4d 00 69 00 00 00 dc 00 05 01");
  // Builds the worksheet record with the given id. It makes the stored record and, with the id
  // that the save chose, the expected one.
  const auto page = [](WStrView relationshipId) {
    auto record = Record{BrtPageSetup}.U32(9).U32(100).U32(600).U32(300).U32(1).I32(1);
    return record.U32(1).U32(1).U16(0).Text(relationshipId);
  };
  // Also those of a chart sheet, whose page setup becomes a worksheet's.
  const Record stored[] = {
      page(u"rId1"),
      Record{BrtCsPageSetup}.U32(9).U32(600).U32(300).U32(1).U16(1).U16(0).Text(u"rId1"),
  };
  for (const auto& record : stored) {
    auto package = PackageWithSheetRecords({record});
    // The stored records name rId1 in advance, so the test stops here if the package gives the
    // part another id.
    ASSERT_EQ(package.Add(kSheetPart, PartKind::PrinterSettings,
                          "xl/printerSettings/printerSettings1.bin", devmode),
              u"rId1");

    const auto saved = Resave(package);
    const auto parts = saved.Related(kSheetPart, PartKind::PrinterSettings);
    ASSERT_EQ(parts.size(), 1u) << record;
    EXPECT_EQ(saved.parts.at(parts[0]), devmode);
    const auto& links = saved.links.at(kSheetPart);
    // The saved part and its relationship may have new names. The link is found by its target, and
    // the saved record must name that link's id, whatever it is.
    const auto link = std::ranges::find(links, parts[0], &Link::target);
    ASSERT_NE(link, links.end());
    EXPECT_EQ(FirstOf(saved.RecordsOf(kSheetPart), BrtPageSetup), page(FromUtf8(link->id)));
  }
}

TEST(PrintSettings, NameNoneOfThePrintersOwnSettingsAsTheFileDid) {
  // The two forms differ only in the last text, empty or absent. A save that treated both as no id
  // would change one of them.
  const auto page = [](bool emptyId) {
    auto record = Record{BrtPageSetup}.U32(9).U32(100).U32(600).U32(300).U32(1).I32(1);
    record.U32(1).U32(1).U16(0);
    return emptyId ? record.Text({}) : record.NoText();
  };
  for (const bool emptyId : {false, true}) {
    EXPECT_EQ(FirstOf(ResaveSheet({page(emptyId)}), BrtPageSetup), page(emptyId)) << emptyId;
  }
}

TEST(PrintSettings, KeepsBreaksAsTheFileHasThem) {
  // A column break past the last column, over rows 0-72, as another program wrote it; one that
  // runs past the last row; one before the first column; one that the program set, not the user;
  // one of a pivot table; and one whose words spell true as other programs may.
  const Record offTheGrid{BrtBrk,
                          Hex("ff ff 00 00 00 00 00 00 48 00 00 00 01 00 00 00 00 00 00 00")};
  // The header counts six breaks, five of them set by the user; the one at 7 is the exception.
  // Both counts must still fit after the save.
  const Records columnBreaks = {
      Record{BrtBeginColBrk}.U32(6).U32(5),
      offTheGrid,
      Record{BrtBrk}.U32(3).U32(0).U32(kRowCount + 5).U32(1).U32(0),
      Record{BrtBrk}.U32(0).U32(1).U32(2).U32(1).U32(0),
      Record{BrtBrk}.U32(7).U32(0).U32(kLastRow).U32(0).U32(0),
      Record{BrtBrk}.U32(9).U32(2).U32(40).U32(1).U32(1),
      Record{BrtBrk}.U32(10).U32(0).U32(9).U32(0x11).U32(0x100),
      {BrtEndColBrk},
  };
  const auto book = Open(PackageWithSheetRecords(columnBreaks));
  const auto& settings = book->Sheet(0).Get<IPageSetup>().Settings();
  // Positions are one less than stored, so the 65535 of the first break becomes 65534 and the 0 of
  // the third becomes -1. Any word but zero reads as true, and the last two members keep the words
  // themselves, such as 0x11 and 0x100, so that they are written back unchanged.
  EXPECT_THAT(settings.columnBreaks,
              testing::ElementsAre(PageBreak{65534, 0, 72, true, false, 1, 0},
                                   PageBreak{2, 0, kRowCount + 5, true, false, 1, 0},
                                   PageBreak{-1, 1, 2, true, false, 1, 0},
                                   PageBreak{6, 0, kLastRow, false, false, 0, 0},
                                   PageBreak{8, 2, 40, true, true, 1, 1},
                                   PageBreak{9, 0, 9, true, true, 0x11, 0x100}));
  const auto saved = Save(*book);
  EXPECT_EQ(Block(saved.RecordsOf(kSheetPart), BrtBeginColBrk, BrtEndColBrk), columnBreaks);
}

TEST(PrintSettings, LeavesOutBreaksOutsideTheirList) {
  // One break stands before the list and one after it, and the list itself is empty. The breaks
  // are dropped and no empty list is written, so nothing is left between the cells and the end of
  // the sheet.
  const auto saved = ResaveSheet({Break(3, 9), {BrtBeginRwBrk}, {BrtEndRwBrk}, Break(3, 9)});
  EXPECT_THAT(TypesOf(Block(saved, BrtEndSheetData, BrtEndSheet)),
              testing::ElementsAre(BrtEndSheetData, BrtEndSheet));
}

TEST(PrintSettings, KeepsTheTextsOfTheFile) {
  // Texts that came from a file keep their font codes, style names and line ends exactly. The test
  // after this one sets similar texts through the settings, and there they are changed.
  const Record cases[] = {
      OddPageTexts(u"&L&CTitle", u"&Ra\r\nb"),
      OddPageTexts(u"&\"simsun\"&9Title", u"&C&\"A,粗体 斜体\"粗体"),
      OddPageTexts(u"", u""),
      // Bits that no setting stands for, as a file had them.
      OddPageTexts(u"&CTitle", u"", 0xF00C),
  };
  for (const auto& stored : cases) {
    EXPECT_EQ(FirstOf(ResaveSheet({stored}), BrtBeginHeaderFooter), stored);
  }
}

TEST(PrintSettings, TranslatesTheHostsFontCodes) {
  struct Case {
    HeaderFooterSectionTexts header, footer;
    Record saved;
  };
  // In the first case the font code in small letters is dropped with its size, while SimSun with
  // capitals stays. In the second, &96 is one size, not a 9 followed by a 6, and the carriage
  // return becomes a second line feed. In the third, the style names change inside a font code,
  // but the same word in the text does not; after a doubled ampersand the quotes are plain text
  // and stay too.
  const Case cases[] = {
      {{.centre = u"&\"simsun\"&9Title"},
       {.centre = u"&\"SimSun\"&9Title"},
       OddPageTexts(u"&CTitle", u"&C&\"SimSun\"&9Title")},
      {{.left = u"&\"SimSun\"&96Big"},
       {.right = u"a\r\nb"},
       OddPageTexts(u"&L&\"SimSun\"&96Big", u"&Ra\n\nb")},
      {{.centre = u"&\"A,粗体 斜体\"粗体"},
       {.centre = u"&&\"斜体\""},
       OddPageTexts(u"&C&\"A,加粗 倾斜\"粗体", u"&C&&\"斜体\"")},
  };
  for (const auto& [header, footer, saved] : cases) {
    host::Book book;
    PrintSettings settings;
    // Only the sections are given. The save adds the marks &L, &C and &R in front of those that
    // have text.
    settings.texts.oddPages = {header, footer};
    book.AddSheet(u"Sheet1", 1).Get<IPageSetup>().SetSettings(settings);
    EXPECT_EQ(FirstOf(Save(book).RecordsOf(kSheetPart), BrtBeginHeaderFooter), saved);
  }
}

}  // namespace
}  // namespace test
