#include <gmock/gmock.h>

#include "sdk/book_settings.h"
#include "sdk/book_windows.h"
#include "sdk/custom_book_views.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

std::unique_ptr<host::Book> OpenWith(const Records& records) {
  return Open(MakePackage({.sheets = {{}, {.name = u"Second"}}, .afterSheets = records}));
}

Records SavedRecords(host::Book& book) { return Save(book).RecordsOf(kWorkbookPart); }

// What the model means, without the word that only a save gives back.
template <class Settings>
Settings Meaning(Settings settings) {
  settings.flagsAsRead.reset();
  return settings;
}

CalculationSettings Meaning(CalculationSettings settings) {
  settings.flagsAsRead.reset();
  settings.modeAsRead.reset();
  return settings;
}

Record CalcProp(u32 mode, u32 iterations, u32 flags) {
  return Record{BrtCalcProp}.U32(191029).U32(mode).U32(iterations).F64(0.25).U32(6).U16(flags);
}

Record BookView(i32 left, u32 flags) {
  return Record{BrtBookView}.I32(left).I32(-120).U32(51840).U32(40000).U32(750).U32(0).U32(1).U8(
      flags);
}

Record UserView(u8 guid, u32 flags = 0x197E, u32 tabId = 2) {
  return Record{BrtUserBookView}
      .I32(-10)
      .I32(1500)
      .I32(38)
      .I32(917)
      .U32(tabId)
      .U32(600)
      .U8(guid)
      .Zeros(15)
      .U16(15)
      .U32(flags)
      .Text(u"View");
}

TEST(BookSettings, PropertiesAndVersionReachTheHost) {
  const auto properties = Record{BrtWbProp}.U32(0x10661).U32(0).Text(u"ThisWorkbook");
  const auto book =
      OpenWith({Record{BrtFileVersion}.Zeros(16).Text(u"xl").Text(u"7").Text(u"6").Text(u"24026"),
                properties});
  EXPECT_EQ(book->Get<IFileVersion>().Version(), (FileVersion{u"xl", u"7", u"6", u"24026"}));
  EXPECT_EQ(Meaning(book->Get<IBookSettings>().Properties()),
            (BookProperties{u"ThisWorkbook", true, true, true, LinkUpdate::Always}));
  EXPECT_EQ(FirstOf(SavedRecords(*book), BrtWbProp), properties);
}

// Flags words and theme versions of real files, each of which a save once changed; the last has
// the bits that no setting stands for set.
TEST(BookSettings, PropertiesComeBackAsTheFileHadThem) {
  const std::tuple<std::string_view, BookProperties> cases[] = {
      {"28000000 00000000 00000000",
       {.removePersonalInformation = true, .autoCompressPictures = false}},
      {"01000000 00000000 00000000",
       {.date1904 = true, .showInkAnnotation = false, .autoCompressPictures = false}},
      {"20100000 00000000 00000000", {.checkCompatibility = true, .autoCompressPictures = false}},
      {"20000100 42e50100 0c000000 54006800690073005700 6f0072006b0062006f006f006b00",
       {.codeName = u"ThisWorkbook", .themeVersion = 124226}},
      {"9cbc0500 00000000 00000000",
       {.hidePivotFieldList = true,
        .removePersonalInformation = true,
        .hideBordersOfUnselectedTables = true,
        .askedAboutSolution = true,
        .showInkAnnotation = false,
        .saveExternalLinkValues = false,
        .publishItems = true,
        .checkCompatibility = true,
        .objects = ObjectDisplay::Placeholders,
        .showPivotChartFilter = true,
        .autoCompressPictures = true,
        .refreshAllConnections = true}},
      {"22000980 42e50100 00000000", {.themeVersion = 124226}},
      // Codes of link updates and of objects past the last that the model names.
      {"20036100 42e50100 00000000", {.themeVersion = 124226}},
  };
  for (const auto& [hex, properties] : cases) {
    const Record stored{BrtWbProp, Hex(hex)};
    const auto book = OpenWith({stored});
    EXPECT_EQ(Meaning(book->Get<IBookSettings>().Properties()), properties) << hex;
    EXPECT_EQ(FirstOf(SavedRecords(*book), BrtWbProp), stored);
  }
}

TEST(BookSettings, ACodePastTheLastGivesWayToTheOneTheHostSets) {
  const auto book = OpenWith({{BrtWbProp, Hex("20036100 42e50100 00000000")}});
  auto properties = book->Get<IBookSettings>().Properties();
  properties.linkUpdate = LinkUpdate::Never;
  book->Get<IBookSettings>().SetProperties(properties);
  EXPECT_EQ(FirstOf(SavedRecords(*book), BrtWbProp),
            (Record{BrtWbProp, Hex("20016100 42e50100 00000000")}));
}

TEST(BookSettings, CalculationFlagsKeepTheirSense) {
  const CalculationSettings usual{.exceptTables = true,
                                  .engineVersion = 191029,
                                  .iterationCount = 7,
                                  .maxChange = 0.25,
                                  .threadCount = 6};
  const CalculationSettings opposite{.manual = true,
                                     .r1c1References = true,
                                     .precisionAsDisplayed = true,
                                     .recalculateBeforeSave = false,
                                     .fullCalculationOnLoad = true,
                                     .engineVersion = 191029,
                                     .iterate = true,
                                     .iterationCount = 0,
                                     .maxChange = 0.25,
                                     .multiThreaded = false,
                                     .automaticThreadCount = false,
                                     .threadCount = 6};
  // The last has the bit of a book without dependencies, which no setting stands for.
  const std::tuple<Record, CalculationSettings, Record> cases[] = {
      {CalcProp(2, 7, 0x6A), usual, CalcProp(2, 7, 0x6A)},
      {CalcProp(0, 0, 0x85), opposite, CalcProp(0, 100, 0x85)},
      {CalcProp(2, 7, 0x16A), usual, CalcProp(2, 7, 0x16A)},
  };
  for (const auto& [stored, settings, saved] : cases) {
    const auto book = OpenWith({stored});
    EXPECT_EQ(Meaning(book->Get<IBookSettings>().Calculation()), settings);
    EXPECT_EQ(FirstOf(SavedRecords(*book), BrtCalcProp), saved);
  }
}

// The settings of a real book, with a mode that names none: the book calculates automatically,
// and the code stays until the host sets a mode.
TEST(BookSettings, AModeThatNamesNoneStaysWhileTheBookCalculatesAutomatically) {
  const auto withMode = [](std::string_view mode) {
    return Record{BrtCalcProp}
        .Raw("67e60100")
        .Raw(mode)
        .Raw("64000000 fca9f1d24d62503f 01000000 6a00");
  };
  const auto book = OpenWith({withMode("11000000")});
  auto settings = book->Get<IBookSettings>().Calculation();
  EXPECT_FALSE(settings.manual || settings.exceptTables);
  EXPECT_EQ(FirstOf(SavedRecords(*book), BrtCalcProp), withMode("11000000"));
  settings.manual = true;
  book->Get<IBookSettings>().SetCalculation(settings);
  EXPECT_EQ(FirstOf(SavedRecords(*book), BrtCalcProp), withMode("00000000"));
}

// The host calculates nothing, so the results and the engine that the file names stay its own.
TEST(BookSettings, ResultsKeepTheEngineThatCalculatedThem) {
  const auto older = [](std::string_view engine) {
    return Record{BrtCalcProp}.Raw(engine).Raw("01000000 64000000 fca9f1d24d62503f 04000000 5a00");
  };
  const auto book = OpenWith({older("1deb0100")});
  const auto& calculation = book->Get<IBookSettings>().Calculation();
  EXPECT_EQ(std::tuple(calculation.engineVersion, calculation.resultsOutdated),
            std::tuple(std::optional(125725u), true));
  EXPECT_EQ(FirstOf(SavedRecords(*book), BrtCalcProp), older("1deb0100"));

  // Written by a program that names no engine.
  EXPECT_EQ(FirstOf(SavedRecords(*OpenWith({older("00000000")})), BrtCalcProp), older("00000000"));
}

// A sheet that is calculated in full on opening does not make the book or the other sheets so.
TEST(BookSettings, ASheetsFullCalculationStaysItsOwn) {
  const auto stored = CalcProp(1, 100, 0x6A);
  const auto book = Open(
      MakePackage({.sheets = {{.after = {Record{BrtSheetCalcProp}.U8(1)}}, {.name = u"Second"}},
                   .afterSheets = {stored}}));
  const auto saved = Save(*book);
  EXPECT_EQ(FirstOf(saved.RecordsOf(kWorkbookPart), BrtCalcProp), stored);
  EXPECT_EQ(AllOf(saved.RecordsOf(SheetPartName(1)), BrtSheetCalcProp),
            Records{Record{BrtSheetCalcProp}.U8(1)});
  EXPECT_TRUE(AllOf(saved.RecordsOf(SheetPartName(2)), BrtSheetCalcProp).empty());
}

// A sheet that gives no flags of its own is not calculated in full by a book that is.
TEST(BookSettings, ASheetWithoutFlagsStaysOffInABookCalculatedInFull) {
  const auto stored = CalcProp(1, 100, 0x6B);
  const auto saved = Resave(MakePackage({.afterSheets = {stored}}));
  EXPECT_EQ(FirstOf(saved.RecordsOf(kWorkbookPart), BrtCalcProp), stored);
  EXPECT_TRUE(AllOf(saved.RecordsOf(SheetPartName(1)), BrtSheetCalcProp).empty());
}

// Off, or with bits that nothing uses, it is saved as the file had it.
TEST(BookSettings, ASheetsCalculationFlagsComeBackAsRead) {
  for (const u8 flags : {0x00, 0x11, 0x80}) {
    const Records sheet = {Record{BrtSheetCalcProp}.U8(flags)};
    const auto saved = Resave(MakePackage({.sheets = {{.after = sheet}}}));
    EXPECT_EQ(AllOf(saved.RecordsOf(SheetPartName(1)), BrtSheetCalcProp), sheet) << int{flags};
  }
}

// The features belong to the engine that calculated the results, which the file names.
TEST(BookSettings, CalculationFeaturesAreThoseOfTheFile) {
  const auto feature = [](WStrView name) { return Record{BrtCalcFeature}.U32(0).Text(name); };
  const Records listed{{BrtFRTBegin, Hex("00110000")},
                       {BrtBeginCalcFeatures},
                       feature(u"microsoft.com:RD"),
                       feature(u"microsoft.com:Single"),
                       feature(u"microsoft.com:FV"),
                       {BrtEndCalcFeatures},
                       {BrtFRTEnd}};
  const auto calculation = CalcProp(1, 100, 0x6A);
  EXPECT_EQ(Block(SavedRecords(*OpenWith(Records{calculation} + listed)), BrtBeginCalcFeatures,
                  BrtEndCalcFeatures),
            Records(listed.begin() + 1, listed.end() - 1));
  EXPECT_TRUE(AllOf(SavedRecords(*OpenWith({calculation})), BrtCalcFeature).empty());
}

// Whatever reads the file next calculates as it would for a file without them.
TEST(BookSettings, ABookWithoutCalculationSettingsIsSavedWithoutThemUntilTheyChange) {
  const auto book = OpenWith({});
  for (const u16 type : {BrtCalcProp, BrtBeginCalcFeatures}) {
    EXPECT_TRUE(AllOf(SavedRecords(*book), type).empty()) << type;
  }
  book->Get<IBookSettings>().SetCalculation(CalculationSettings{.manual = true});
  EXPECT_EQ(AllOf(SavedRecords(*book), BrtCalcProp).size(), 1u);
  EXPECT_EQ(AllOf(SavedRecords(*book), BrtBeginCalcFeatures).size(), 1u);
}

// The records that stand around `type`, wrappers included.
Records Around(const Records& records, u16 type) {
  const auto at = std::find_if(records.begin(), records.end(),
                               [type](const Record& record) { return record.type == type; });
  if (at == records.end() || at == records.begin() || at + 1 == records.end()) return {};
  return Records(at - 1, at + 2);
}

// Bytes of real files. A book built in the host writes none of these records.
TEST(BookExtras, WhatTheFileSaysBesideItsSettingsComesBack) {
  const Records savedFolder{
      {BrtACBegin, Hex("010003 0f0080")},
      {BrtAbsPath15, Hex("0d000000 44003a00 5c004400 6f007700 6e006c00 6f006100 64007300 5c00")},
      {BrtACEnd}};
  const Records revision{
      {BrtACBegin, Hex("010000100080")},
      {BrtRevisionPtr, Hex("0000000000000000 04000000 38005f00 7b004100 2f000000 2f000000"
                           "00000000000000000000000000000000")},
      {BrtACEnd}};
  const Records pictures{{BrtFRTBegin, Hex("020e0000")},
                         {BrtWbProp14, Hex("00000000 00 dc000000 00000000")},
                         {BrtFRTEnd}};
  const Records charts{{BrtFRTBegin, Hex("030f0000")}, {BrtWorkBookPr15, Hex("01")}, {BrtFRTEnd}};
  const Record recovery{BrtFileRecover, Hex("01")};
  const Record web{BrtWebOpt, Hex("0700 03 60000000 e9fd0000")};
  const Record smartTags{BrtWbFactoid, Hex("01")};
  const auto tagType = [](WStrView name) {
    return Record{BrtSmartTagType}
        .Text(u"urn:schemas-microsoft-com:office:smarttags")
        .Text(name)
        .NoText();
  };
  const Records tagTypes{
      {BrtBeginSmartTagTypes}, tagType(u"stockticker"), tagType(u"date"), {BrtEndSmartTagTypes}};
  const auto version = Record{BrtFileVersion}
                           .Raw("967e2d7a346e9a41ae5f296b3a7e7955")
                           .Text(u"xl")
                           .Text(u"7")
                           .Text(u"7")
                           .Text(u"24332");
  const auto book = OpenWith(Records{version} + savedFolder + revision + pictures + charts +
                             Records{recovery, web, smartTags} + tagTypes);
  const auto& extras = book->Get<IBookSettings>().Extras();
  EXPECT_EQ(extras.savedFolder, u"D:\\Downloads\\");
  ASSERT_TRUE(extras.revision && extras.pictures && extras.recovery);
  ASSERT_TRUE(extras.webPublishing && extras.smartTags);
  EXPECT_EQ(std::tuple(extras.revision->documentId, extras.revision->coauthoringVersionMax,
                       extras.pictures->defaultDpi, extras.recovery->autoRecoverOff,
                       extras.chartsTrackReferenceBase, extras.webPublishing->codePage,
                       extras.smartTags->embed),
            std::tuple(WStr(u"8_{A"), 47u, 220u, true, std::optional(true), 65001u, true));

  const auto saved = SavedRecords(*book);
  EXPECT_EQ(Around(saved, BrtAbsPath15), savedFolder);
  EXPECT_EQ(Around(saved, BrtRevisionPtr), revision);
  EXPECT_EQ(Around(saved, BrtWbProp14), pictures);
  EXPECT_EQ(Around(saved, BrtWorkBookPr15), charts);
  EXPECT_EQ(FirstOf(saved, BrtFileRecover), recovery);
  EXPECT_EQ(FirstOf(saved, BrtWebOpt), web);
  EXPECT_EQ(FirstOf(saved, BrtWbFactoid), smartTags);
  EXPECT_EQ(Block(saved, BrtBeginSmartTagTypes, BrtEndSmartTagTypes), tagTypes);
  const auto typeLibrary = [](const Record& record) {
    return Bytes(record.body.begin(), record.body.begin() + sizeof(GUID));
  };
  EXPECT_EQ(typeLibrary(FirstOf(saved, BrtFileVersion)), typeLibrary(version));
}

// The tags of cells name their type by its place in the list.
TEST(BookExtras, ASmartTagTypeCutShortKeepsItsPlace) {
  const auto tagType = [](WStrView uri, WStrView name) {
    return Record{BrtSmartTagType}.Text(uri).Text(name).NoText();
  };
  const auto book = OpenWith({{BrtBeginSmartTagTypes},
                              tagType(u"urn:stock", u"ticker"),
                              Record{BrtSmartTagType}.Text(u"urn:cut").U32(9),
                              tagType(u"urn:dates", u"date"),
                              {BrtEndSmartTagTypes}});
  EXPECT_EQ(Block(SavedRecords(*book), BrtBeginSmartTagTypes, BrtEndSmartTagTypes),
            (Records{{BrtBeginSmartTagTypes},
                     tagType(u"urn:stock", u"ticker"),
                     tagType(u"urn:cut", u""),
                     tagType(u"urn:dates", u"date"),
                     {BrtEndSmartTagTypes}}));
}

// Bits that no option stands for, such as the recovery flag 0x10 of a real file, stay as they were.
TEST(BookExtras, FlagsThatNoOptionStandsForComeBack) {
  const Records stored{{BrtFileRecover, Hex("11")},
                       {BrtWebOpt, Hex("8700 03 60000000 e9fd0000")},
                       {BrtWbFactoid, Hex("09")},
                       {BrtFRTBegin, Hex("030f0000")},
                       {BrtWorkBookPr15, Hex("03")},
                       {BrtFRTEnd},
                       {BrtFRTBegin, Hex("020e0000")},
                       {BrtWbProp14, Hex("00000000 03 dc000000 00000000")},
                       {BrtFRTEnd}};
  const auto book = OpenWith(stored);
  const auto& extras = book->Get<IBookSettings>().Extras();
  ASSERT_TRUE(extras.recovery && extras.webPublishing && extras.smartTags && extras.pictures);
  EXPECT_EQ(std::tuple(extras.recovery->autoRecoverOff, extras.recovery->savedAfterCrash,
                       extras.webPublishing->allowPng, extras.smartTags->embed,
                       extras.pictures->discardEditData, extras.chartsTrackReferenceBase),
            std::tuple(true, false, false, true, true, std::optional(true)));
  const auto saved = SavedRecords(*book);
  for (const auto& record : stored) {
    if (record.type != BrtFRTBegin && record.type != BrtFRTEnd) {
      EXPECT_EQ(FirstOf(saved, record.type), record);
    }
  }
}

// Of a real file: a record that another program put in a block of its own, and the same block
// nested in a second one.
TEST(BookExtras, AnotherProgramsBlockComesBackAsItWas) {
  const Records block{{BrtFRTBegin, Hex("0c000100")}, {16, Hex("00000000 02000000")}, {BrtFRTEnd}};
  const Records nested = Records{{BrtFRTBegin, Hex("020e0100")}} + block + Records{{BrtFRTEnd}};
  const auto saved = SavedRecords(*OpenWith(block + nested));
  const auto end = std::find_if(saved.begin(), saved.end(),
                                [](const Record& record) { return record.type == BrtEndBook; });
  ASSERT_GE(end - saved.begin(), 8);
  EXPECT_EQ(Records(end - 8, end), block + nested);
}

// A record that the filter reads is written from the book, also when it stood in such a block.
// The rest of that block is no longer what its program wrote, and a copy of it, as of a real file
// whose calculation features stood in another program's block, would keep an end record whose
// begin record the filter took.
TEST(BookExtras, ABlockThatHoldsWhatTheFilterReadsIsNotCopied) {
  const auto book = OpenWith({{BrtFRTBegin, Hex("ffffff7f")},
                              {BrtFileRecover, Hex("01")},
                              {BrtBeginCalcFeatures},
                              Record{BrtCalcFeature}.U32(0).Text(u"RD"),
                              {BrtEndCalcFeatures},
                              {BrtFRTEnd}});
  const auto& extras = book->Get<IBookSettings>().Extras();
  ASSERT_TRUE(extras.recovery);
  EXPECT_TRUE(extras.recovery->autoRecoverOff);
  EXPECT_TRUE(extras.foreignBlocks.empty());
  const auto saved = SavedRecords(*book);
  EXPECT_EQ(AllOf(saved, BrtFileRecover).size(), 1u);
  EXPECT_EQ(AllOf(saved, BrtEndCalcFeatures).size(), 1u);
  EXPECT_EQ(AllOf(saved, BrtFRTBegin).size(), AllOf(saved, BrtFRTEnd).size());
}

// Whatever reads the saved part next takes the records of such a block for what their types say:
// blocks of alternate content, blocks inside blocks and any other block must close where they
// open, and a record of a type that always has one size must have it. A block that holds only the
// begin or the end of one of the book's own would, copied, close the wrong block of the saved part.
TEST(BookExtras, AnUnbalancedOrDamagedBlockIsNotCopied) {
  const Record begin{BrtFRTBegin, Hex("0c000100")};
  const Record ac{BrtACBegin, Hex("0100 020e0080")};
  const struct {
    Records records;
    bool kept;
  } cases[] = {
      {{begin, ac, {16}, {BrtACEnd}, {BrtFRTEnd}}, true},
      {{begin, ac, {16}, {BrtFRTEnd}}, false},
      {{begin, {16}, {BrtACEnd}, {BrtFRTEnd}}, false},
      {{begin, {16}, begin, {16}}, false},
      {{begin, Record{BrtCellRk}.Zeros(12), {BrtFRTEnd}}, true},
      {{begin, {BrtCellRk}, {BrtFRTEnd}}, false},
      {{begin, {BrtBeginCFRule}, {BrtEndCFRule}, {BrtFRTEnd}}, true},
      {{begin, {BrtBeginCFRule}, {BrtFRTEnd}}, false},
      {{begin, {BrtBeginBookViews}, {BrtFRTEnd}}, false},
      {{begin, {BrtEndCalcFeatures}, {BrtFRTEnd}}, false},
  };
  for (const auto& [records, kept] : cases) {
    EXPECT_EQ(OpenWith(records)->Get<IBookSettings>().Extras().foreignBlocks.size(), kept ? 1u : 0u)
        << ToHex(Serialize(records));
  }
}

TEST(BookExtras, ABlockWithoutItsEndEndsWithTheBook) {
  const auto book = OpenWith({{BrtFRTBegin, Hex("0c000100")}, {16, Hex("00000000")}});
  EXPECT_EQ(book->SheetCount(), 2);
  EXPECT_EQ(book->Get<IBookSettings>().Extras().foreignBlocks.size(), 1u);
}

TEST(BookExtras, ABlockPastTheBoundIsDroppedWhole) {
  const Records small{{BrtFRTBegin, Hex("0c000100")}, {16, Hex("01")}, {BrtFRTEnd}};
  Records large{{BrtFRTBegin, Hex("0c000100")}};
  large.insert(large.end(), 100'000, Record{16});
  large.push_back({BrtFRTEnd});
  const auto book = OpenWith(small + large + small);
  const auto& blocks = book->Get<IBookSettings>().Extras().foreignBlocks;
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].records.size(), 1u);
}

TEST(BookExtras, CutRecordsAreLeftOut) {
  const auto saved = SavedRecords(*OpenWith({{BrtRevisionPtr, Hex("00000000")},
                                             {BrtFileRecover},
                                             {BrtWbProp14, Hex("0000000000dc00")},
                                             {BrtWorkBookPr15},
                                             {BrtWebOpt, Hex("0700 03 60000000 e9fd")},
                                             {BrtWbFactoid}}));
  for (const u16 type :
       {BrtRevisionPtr, BrtFileRecover, BrtWbProp14, BrtWorkBookPr15, BrtWebOpt, BrtWbFactoid}) {
    EXPECT_TRUE(AllOf(saved, type).empty()) << type;
  }
}

TEST(BookSettings, ShortOrSenselessRecordsChangeNothing) {
  const auto book =
      OpenWith({Record{BrtCalcProp}.Zeros(24), Record{BrtWbProp}.U32(1), Record{BrtBookView}.U32(5),
                Record{BrtOleSize}.Zeros(12), Record{BrtOleSize}.Rfx(5, 4, 0, 0),
                Record{BrtNameExt}.U32(0).U32(1).Text(u"").U32(0).Text(u"of no function")});
  EXPECT_EQ(SavedRecords(*book), SavedRecords(*OpenWith({})));
}

// The last window has a bit set that no setting stands for.
TEST(BookSettings, EveryWindowComesBack) {
  const auto book = OpenWith({BookView(70000, 0x78), BookView(-5, 0x45), BookView(0, 0xBA)});
  const auto windows = book->Get<IBookWindows>().Windows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(Meaning(windows[0]), (BookWindow{70000, -120, 51840, 40000, false, false, false, true,
                                             true, true, 1, 0, 750}));
  EXPECT_TRUE(windows[1].hidden && windows[1].minimized && windows[1].veryHidden == false);
  EXPECT_TRUE(windows[2].veryHidden == true && !windows[2].groupDatesInFilters);
  EXPECT_EQ(AllOf(SavedRecords(*book), BrtBookView),
            (Records{BookView(70000, 0x78), BookView(-5, 0x45), BookView(0, 0xBA)}));
}

// The window of a real book, with its tab ratio, first tab and active tab each past 16 bits.
TEST(BookSettings, AWindowKeepsItsTabsWhole) {
  const Record window{BrtBookView,
                      Hex("e0010000 0e010000 ef3d0000 bd240000 58020100 00001000 00000080 78")};
  const auto book = OpenWith({window});
  const auto kept = book->Get<IBookWindows>().Windows()[0];
  EXPECT_EQ(std::tuple(kept.tabRatio, kept.firstVisibleTab, kept.activeSheet),
            std::tuple(0x10258u, 0x100000u, 0x80000000u));
  EXPECT_EQ(AllOf(SavedRecords(*book), BrtBookView), Records{window});
}

TEST(BookSettings, AHiddenWindowOfTheHostIsWrittenVeryHiddenToo) {
  host::Book book;
  book.AddSheet(u"Only", 0);
  book.Get<IBookWindows>().AddWindow({.hidden = true});
  EXPECT_EQ(FirstOf(SavedRecords(book), BrtBookView).body.back(), 0x7B);
}

TEST(BookSettings, AWindowKeepsItsUid) {
  const Records uid{{BrtACBegin, Hex("010002100080")},
                    {BrtUid, Hex("f98f473e2d989a4fbc44f566f44e8d61")},
                    {BrtACEnd}};
  const Record window{BrtBookView,
                      Hex("92950000 92ffffff dc960000 e4520000 58020000 00000000 01000000 78")};
  const auto saved = SavedRecords(*OpenWith(uid + Records{window, BookView(0, 0x78)}));
  EXPECT_EQ(Block(saved, BrtBeginBookViews, BrtEndBookViews),
            (Records{{BrtBeginBookViews}} + uid + Records{window, BookView(0, 0x78)} +
             Records{{BrtEndBookViews}}));
}

TEST(BookSettings, OleSizeAndFunctionGroupsComeBack) {
  const auto size = Record{BrtOleSize}.Rfx(1, 20, 2, 5);
  const Records groups{
      {BrtBeginFnGroup, Hex("12")}, Record{BrtFnGroup}.Text(u"Mine"), {BrtEndFnGroup}};
  const auto describe = [](u32 count) {
    return Record{BrtNameExt}.U32(0).U32(count).Text(u"Area").U32(0).Text(u"w").U32(1).Text(u"h");
  };
  const auto saved = SavedRecords(*OpenWith(groups + Records{size, describe(0xFFFFFFFF)}));
  EXPECT_EQ(FirstOf(saved, BrtOleSize), size);
  EXPECT_EQ(Block(saved, BrtBeginFnGroup, BrtEndFnGroup), groups);
  EXPECT_EQ(Block(saved, BrtFRTBegin, BrtFRTEnd),
            (Records{{BrtFRTBegin, Hex("020e0000")}, describe(2), {BrtFRTEnd}}));
}

// A list of none of the book's own still says how many groups come before them.
TEST(BookSettings, AnEmptyListOfFunctionGroupsComesBack) {
  for (const auto* count : {"11", "13"}) {
    const Records groups{{BrtBeginFnGroup, Hex(count)}, {BrtEndFnGroup}};
    EXPECT_EQ(Block(SavedRecords(*OpenWith(groups)), BrtBeginFnGroup, BrtEndFnGroup), groups);
  }
}

TEST(CustomBookViews, ComeBackWithTheirActiveSheet) {
  const auto book = OpenWith({UserView(1), UserView(2, 0x1E481, 77)});
  const auto views = book->Get<ICustomBookViews>().Views();
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(
      std::tuple(views[0].activeSheet, views[0].width, views[0].windowState, views[0].comments),
      std::tuple(1, 1510, WindowState::Maximized, CommentDisplay::IndicatorAndComment));
  EXPECT_TRUE(views[0].includesPrintSettings && views[1].personal);
  EXPECT_EQ(AllOf(SavedRecords(*book), BrtUserBookView),
            (Records{UserView(1), UserView(2, 0x1E481, 77)}));
}

// Files converted from older formats fill the unused high bits of the flags word.
TEST(CustomBookViews, TheFlagsWordComesBackAsRead) {
  for (const u32 flags : {0x002F18FEu, 0x7E2518FEu, 0x005C18FEu}) {
    const auto book = OpenWith({UserView(1, flags)});
    EXPECT_EQ(AllOf(SavedRecords(*book), BrtUserBookView), Records{UserView(1, flags)}) << flags;
  }
}

// A real book's word sets both bits of the window's state: maximized wins, and both stay while the
// state does.
TEST(CustomBookViews, BothBitsOfTheWindowStateStayWhileTheStateHolds) {
  constexpr u32 kMinimizedAndMaximized = 0x197F;
  const auto book = OpenWith({UserView(1, kMinimizedAndMaximized)});
  EXPECT_EQ(book->Get<ICustomBookViews>().Views()[0].windowState, WindowState::Maximized);
  EXPECT_EQ(AllOf(SavedRecords(*book), BrtUserBookView),
            Records{UserView(1, kMinimizedAndMaximized)});

  auto minimized = book->Get<ICustomBookViews>().Views()[0];
  minimized.guid = GUID{2};
  minimized.windowState = WindowState::Minimized;
  book->Get<ICustomBookViews>().AddView(minimized);
  EXPECT_EQ(AllOf(SavedRecords(*book), BrtUserBookView)[1], UserView(2, 0x196F));
}

TEST(CustomBookViews, AViewOfTheHostWritesOnlyItsOwnBits) {
  const auto book = OpenWith({});
  book->Get<ICustomBookViews>().AddView({.guid = GUID{1},
                                         .name = u"View",
                                         .activeSheet = 1,
                                         .left = -10,
                                         .top = 38,
                                         .width = 1510,
                                         .height = 879,
                                         .windowState = WindowState::Maximized,
                                         .personal = true,
                                         .minutesBetweenUpdates = 15});
  EXPECT_EQ(AllOf(SavedRecords(*book), BrtUserBookView), Records{UserView(1, 0x100FE)});
}

TEST(CustomBookViews, ANullOrRepeatedGuidDropsThemAllButNotTheNextRecord) {
  for (const u8 guid : {0, 1}) {
    const auto book =
        OpenWith({UserView(1), UserView(guid), UserView(3), Record{BrtOleSize}.Rfx(0, 0, 0, 0)});
    EXPECT_TRUE(book->Get<ICustomBookViews>().Views().empty());
    EXPECT_TRUE(book->Get<IOleSize>().Range());
  }
}

}  // namespace
}  // namespace test
