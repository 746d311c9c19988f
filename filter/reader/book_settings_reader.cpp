/*
 * Decodes the workbook part's settings records and gives them to the host through the interfaces
 * that the book offers. Offer finds the handler by record type; a handler reads its fields in
 * stored order, and then either calls the host at once or fills extras_. Two pieces of state link
 * records to each other: uid_ holds an id until the next window takes it, and hasCalculation_
 * tells HandOver whether usable calculation settings came. HandOver has to run last, because
 * extras_ and the foreign blocks that Follow gathers are complete only then.
 */
#include "filter/reader/book_settings_reader.h"

#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/workbook_layout.h"
#include "sdk/book_settings.h"
#include "sdk/book_windows.h"
#include "sdk/function_groups.h"
#include "sdk/workbook.h"

namespace xlsb {

// A record type needs an entry in this table as well as a handler; without the entry, Offer
// reports the record as not handled.
bool KBookSettingsReader::Offer(const KXlsbRecordReader& records) {
  static constexpr auto kHandlers = MakeHandlerMap<KBookSettingsReader>({
      {BrtFileVersion, &KBookSettingsReader::OnBrtFileVersion},
      {BrtWbProp, &KBookSettingsReader::OnBrtWbProp},
      {BrtCalcProp, &KBookSettingsReader::OnBrtCalcProp},
      {BrtBookView, &KBookSettingsReader::OnBrtBookView},
      {BrtUid, &KBookSettingsReader::OnBrtUid},
      {BrtOleSize, &KBookSettingsReader::OnBrtOleSize},
      {BrtBeginFnGroup, &KBookSettingsReader::OnBrtBeginFnGroup},
      {BrtFnGroup, &KBookSettingsReader::OnBrtFnGroup},
      {BrtNameExt, &KBookSettingsReader::OnBrtNameExt},
      {BrtAbsPath15, &KBookSettingsReader::OnBrtAbsPath15},
      {BrtRevisionPtr, &KBookSettingsReader::OnBrtRevisionPtr},
      {BrtFileRecover, &KBookSettingsReader::OnBrtFileRecover},
      {BrtWebOpt, &KBookSettingsReader::OnBrtWebOpt},
      {BrtWbFactoid, &KBookSettingsReader::OnBrtWbFactoid},
      {BrtSmartTagType, &KBookSettingsReader::OnBrtSmartTagType},
      {BrtWbProp14, &KBookSettingsReader::OnBrtWbProp14},
      {BrtWorkBookPr15, &KBookSettingsReader::OnBrtWorkBookPr15},
      {BrtBeginCalcFeatures, &KBookSettingsReader::OnBrtBeginCalcFeatures},
      {BrtCalcFeature, &KBookSettingsReader::OnBrtCalcFeature},
  });
  return kHandlers.Dispatch(*this, records);
}

void KBookSettingsReader::Follow(const KXlsbRecordReader& records, bool handled) {
  foreign_.Follow(records, handled);
}

// The host is given calculation settings in either case: those of a whole BrtCalcProp as soon as
// it is read, or else default ones here, marked absentAsRead to tell them from settings that the
// file held.
void KBookSettingsReader::HandOver() {
  if (!hasCalculation_) {
    CalculationSettings absent;
    absent.absentAsRead = true;
    book_.Get<IBookSettings>().SetCalculation(absent);
  }
  // Has to come before SetExtras, which passes the blocks on as part of extras_.
  extras_.foreignBlocks = foreign_.Finish();
  book_.Get<IBookSettings>().SetExtras(extras_);
}

void KBookSettingsReader::OnBrtFileVersion(FieldCursor fields) {
  extras_.typeLibrary = fields.Guid();
  // Initialisers in braces are evaluated from left to right, so the four strings are read in the
  // order of the record. As arguments in parentheses they would have no fixed order.
  book_.Get<IFileVersion>().SetVersion({.application = fields.ReadXLWideString(),
                                        .lastEdited = fields.ReadXLWideString(),
                                        .lowestEdited = fields.ReadXLWideString(),
                                        .build = fields.ReadXLWideString()});
}

void KBookSettingsReader::OnBrtWbProp(FieldCursor fields) {
  using namespace wb_prop;
  // Tested before anything is read, so a record below the minimum size leaves the host's
  // properties alone.
  if (fields.Left() < kMinSize) return;
  const auto flags = fields.U32();
  const auto themeVersion = fields.U32();
  // The flags and the theme version are read beforehand because the name stands after them in the
  // record, while codeName is the first member set here. The bit for external link values is
  // stored the other way round: when it is clear, the values are saved.
  book_.Get<IBookSettings>().SetProperties(
      {.codeName = fields.ReadXLWideString(),
       .date1904 = kDate1904.In(flags),
       .hidePivotFieldList = kHidePivotFieldList.In(flags),
       .createBackup = kBackup.In(flags),
       .linkUpdate = EnumeratorUpTo(LinkUpdate::Always, kUpdateLinks.In(flags)),
       .removePersonalInformation = kRemovePersonalInformation.In(flags),
       .hideBordersOfUnselectedTables = kHideBordersOfUnselectedTables.In(flags),
       .askedAboutSolution = kAskedAboutSolution.In(flags),
       .showInkAnnotation = kShowInkAnnotation.In(flags),
       .saveExternalLinkValues = !kNoExternalLinkValues.In(flags),
       .publishItems = kPublishItems.In(flags),
       .checkCompatibility = kCheckCompatibility.In(flags),
       .objects = EnumeratorUpTo(ObjectDisplay::None, kObjects.In(flags)),
       .showPivotChartFilter = kShowPivotChartFilter.In(flags),
       .autoCompressPictures = kAutoCompressPictures.In(flags),
       .refreshAllConnections = kRefreshAllConnections.In(flags),
       .themeVersion = themeVersion,
       .flagsAsRead = flags});
}

void KBookSettingsReader::OnBrtCalcProp(FieldCursor fields) {
  using namespace calc_prop;
  CalculationSettings settings;
  settings.engineVersion = fields.U32();
  const auto mode = fields.U32();
  // Automatic calculation is the case where both of these are false. Any other number gives the
  // same result, so the number itself is kept in modeAsRead.
  settings.manual = mode == kManual;
  settings.exceptTables = mode == kAutomaticExceptTables;
  settings.iterationCount = fields.U32();
  settings.maxChange = fields.F64();
  settings.threadCount = fields.U32();
  // Early files end after the first byte of the flags.
  u16 flags = fields.U8();
  // Flags taken as 0 would switch on the rounding of every number in the book.
  if (fields.Overran()) return;
  // Set only once the fields needed are known to be there, so a record cut short counts as none
  // and HandOver sends the default settings.
  hasCalculation_ = true;
  // The second byte becomes the high half: 0x0D followed by 0x01 gives 0x010D. Where it is
  // missing, the upper eight flags stay 0.
  if (fields.Left() > 0) flags |= static_cast<u16>(fields.U8() << 8);
  settings.flagsAsRead = flags;
  settings.modeAsRead = mode;

  settings.fullCalculationOnLoad = kFullCalcOnLoad.In(flags);
  // This flag, kFullPrecision and kUserSetThreadCount are stored as the opposite of the setting,
  // so a clear bit turns the setting on.
  settings.r1c1References = !kA1References.In(flags);
  settings.iterate = kIterate.In(flags);
  settings.precisionAsDisplayed = !kFullPrecision.In(flags);
  settings.resultsOutdated = kSomeUncalculated.In(flags);
  settings.recalculateBeforeSave = kRecalcBeforeSave.In(flags);
  settings.multiThreaded = kMultiThreaded.In(flags);
  settings.automaticThreadCount = !kUserSetThreadCount.In(flags);
  book_.Get<IBookSettings>().SetCalculation(settings);
}

void KBookSettingsReader::OnBrtBookView(FieldCursor fields) {
  using namespace book_view;
  BookWindow window;
  window.left = fields.I32();
  window.top = fields.I32();
  window.width = fields.U32();
  window.height = fields.U32();
  window.tabRatio = fields.U32();
  window.firstVisibleTab = fields.U32();
  window.activeSheet = fields.U32();
  const auto flags = fields.U8();
  // One test after the last read stands for all the fields, so a window is added whole or not at
  // all.
  if (fields.Overran()) return;

  window.hidden = kHidden.In(flags);
  window.veryHidden = kVeryHidden.In(flags);
  window.minimized = kMinimized.In(flags);
  window.showHorizontalScrollBar = kHorizontalScrollBar.In(flags);
  window.showVerticalScrollBar = kVerticalScrollBar.In(flags);
  window.showSheetTabs = kSheetTabs.In(flags);
  window.groupDatesInFilters = kGroupFilterDates.In(flags);
  window.flagsAsRead = flags;
  // Taking the uid also empties uid_, so it names one window only. With the records uid, view,
  // view, the first window gets the uid and the second gets none.
  window.uid = std::exchange(uid_, std::nullopt);
  book_.Get<IBookWindows>().AddWindow(window);
}

void KBookSettingsReader::OnBrtUid(FieldCursor fields) {
  // A uid that cannot be read leaves the one already waiting in place; of several readable ones
  // before a window, the last counts.
  if (const auto uid = ReadUid(fields)) uid_ = uid;
}

void KBookSettingsReader::OnBrtOleSize(FieldCursor fields) {
  const auto range = fields.Rfx();
  // A range that was read whole can still be invalid, so both tests are needed.
  if (!fields.Overran() && range.IsValid()) book_.Get<IOleSize>().SetRange(range);
}

void KBookSettingsReader::OnBrtBeginFnGroup(FieldCursor fields) {
  const auto builtinGroups = fields.U8();
  if (!fields.Overran()) book_.Get<IFunctionGroups>().SetBuiltinGroupCount(builtinGroups);
}

void KBookSettingsReader::OnBrtFnGroup(FieldCursor fields) {
  book_.Get<IFunctionGroups>().AddGroup(fields.ReadXLWideString());
}

void KBookSettingsReader::OnBrtNameExt(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  const auto count = fields.U32();
  FunctionDescription description{.function = fields.ReadXLWideString()};
  // Without the function's name there is nothing to attach the texts to.
  if (description.function.empty()) return;
  // The count comes from the file, so the bytes left limit the loop too. Each round uses at least
  // the four bytes of the argument's number: with 24 bytes left, a count of 0xFFFFFFFF ends after
  // six rounds at most.
  while (description.arguments.size() < count && fields.Left() >= sizeof(u32)) {
    description.arguments.push_back({.argument = fields.U32(), .text = fields.ReadXLWideString()});
  }
  book_.Get<IFunctionGroups>().AddDescription(description);
}

}  // namespace xlsb

namespace xlsb {

void KBookSettingsReader::OnBrtAbsPath15(FieldCursor fields) {
  extras_.savedFolder = fields.ReadXLWideString();
}

void KBookSettingsReader::OnBrtRevisionPtr(FieldCursor fields) {
  RevisionPointer revision{.lastSavedRevision = fields.U64(),
                           .documentId = fields.ReadXLWideString(),
                           .coauthoringVersionLast = fields.U32(),
                           .coauthoringVersionMax = fields.U32(),
                           .lastSaveUid = fields.Guid()};
  // Read into a local value first, so that a record cut short does not overwrite extras_ with half
  // a pointer.
  if (!fields.Overran()) extras_.revision = std::move(revision);
}

void KBookSettingsReader::OnBrtFileRecover(FieldCursor fields) {
  using namespace file_recover;
  const auto flags = fields.U8();
  if (fields.Overran()) return;
  extras_.recovery = {.autoRecoverOff = kAutoRecoverOff.In(flags),
                      .savedAfterCrash = kSavedAfterCrash.In(flags),
                      .loadedForDataOnly = kLoadedForDataOnly.In(flags),
                      .loadedRepaired = kLoadedRepaired.In(flags),
                      .flagsAsRead = flags};
}

void KBookSettingsReader::OnBrtWebOpt(FieldCursor fields) {
  using namespace web_opt;
  const auto flags = fields.U16();
  // The last three reads take place inside the braces. C++ wants designators in the order of the
  // members, so the members of WebPublishing have to stay in the order of the record's fields.
  WebPublishing web{.relyOnCss = kRelyOnCss.In(flags),
                    .organizeInFolder = kOrganizeInFolder.In(flags),
                    .longFileNames = kLongFileNames.In(flags),
                    .relyOnVml = kRelyOnVml.In(flags),
                    .allowPng = kAllowPng.In(flags),
                    .targetScreen = fields.U8(),
                    .dotsPerInch = fields.U32(),
                    .codePage = fields.U32(),
                    .flagsAsRead = flags};
  if (!fields.Overran()) extras_.webPublishing = web;
}

void KBookSettingsReader::OnBrtWbFactoid(FieldCursor fields) {
  using namespace wb_factoid;
  const auto flags = fields.U8();
  if (fields.Overran()) return;
  extras_.smartTags = {.embed = kEmbed.In(flags),
                       .show = EnumeratorUpTo(SmartTagDisplay::None, kShow.In(flags)),
                       .flagsAsRead = flags};
}

void KBookSettingsReader::OnBrtSmartTagType(FieldCursor fields) {
  SmartTagType type{.namespaceUri = fields.ReadXLWideString(), .name = fields.ReadXLWideString()};
  // A null URL and an empty one both end up as an empty string.
  type.url = fields.ReadXLNullableWideString().value_or(WStr());
  // The tags of cells name their type by its place in the list, so one cut short keeps its place
  // with what could be read of it.
  extras_.smartTagTypes.push_back(std::move(type));
}

void KBookSettingsReader::OnBrtWbProp14(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  const auto flags = fields.U8();
  PictureOptions pictures{.discardEditData = wb_prop14::kDiscardEditData.In(flags),
                          .defaultDpi = fields.U32(),
                          .accuracyVersion = fields.U32(),
                          .flagsAsRead = flags};
  if (!fields.Overran()) extras_.pictures = pictures;
}

void KBookSettingsReader::OnBrtWorkBookPr15(FieldCursor fields) {
  const auto flags = fields.U8();
  if (!fields.Overran()) {
    // The decoded flag and its raw byte are set together, so they cannot come from different
    // records.
    extras_.chartsTrackReferenceBase = workbook_pr15::kChartsTrackReferenceBase.In(flags);
    extras_.chartTrackingFlagsAsRead = flags;
  }
}

void KBookSettingsReader::OnBrtBeginCalcFeatures(FieldCursor) {
  // Makes an empty list, which differs from no list: a begin record without features still leaves
  // its mark in extras_. A second begin record drops what was gathered before it.
  extras_.calculationFeatures.emplace();
}

void KBookSettingsReader::OnBrtCalcFeature(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  auto feature = fields.ReadXLWideString();
  // Unlike the smart tag types, a feature is kept by its name and not by its place, so an
  // unreadable or empty one can be left out.
  if (fields.Overran() || feature.empty()) return;
  // A list without its begin record is a list all the same.
  if (!extras_.calculationFeatures) extras_.calculationFeatures.emplace();
  extras_.calculationFeatures->push_back(std::move(feature));
}

}  // namespace xlsb
