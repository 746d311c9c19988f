/*
 * Writes the workbook part, from file version and protection through windows, sheets, names and
 * calculation to the blocks for newer programs. Write fixes the sequence; each step takes its
 * settings from the host and skips its record when there is nothing to say. The helpers above the
 * class turn settings into flag words and codes. They share one rule: bits that the model does not
 * cover, and codes it cannot name, go back as the file had them while the model still holds what
 * was read, and a changed setting replaces them.
 */
#include "filter/writer/workbook_writer.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/protection_hash.h"
#include "filter/core/biff12/workbook_layout.h"
#include "filter/pivot/cache_lists.h"
#include "filter/writer/extern_book_exporter.h"
#include "filter/writer/name_table.h"
#include "filter/writer/writer_env.h"
#include "sdk/book_protection.h"
#include "sdk/book_settings.h"
#include "sdk/book_windows.h"
#include "sdk/function_groups.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

// A program recalculates a book whose results come from an older engine than its own.
constexpr u32 kCurrentCalcEngine = 191029;
// Stands for results that are out of date, so that a program with a newer engine recalculates the
// book.
constexpr u32 kOldestCalcEngine = 1;

constexpr u32 kDefaultIterationCount = 100;
constexpr size_t kMostArgumentDescriptions = 255;

constexpr u32 kCalcFeaturesProduct = frt_product::kVersion.With(0x1100);
constexpr WStrView kCalcFeatures[] = {
    u"microsoft.com:RD",           u"microsoft.com:Single", u"microsoft.com:FV",
    u"microsoft.com:CNMTM",        u"microsoft.com:LET_WF", u"microsoft.com:LAMBDA_WF",
    u"microsoft.com:ARRAYTEXT_WF",
};

// A password that has a hash does not also get the far weaker verifier.
u16 VerifierBeside(const IsoProtectionHash& hash, u16 verifier) {
  // For example, a stored verifier of 0x1234 is written as 0 beside a usable hash, and as 0x1234
  // without one.
  return hash.IsUsable() ? 0 : verifier;
}

// A code past the last that the model names reads as the first; while the model still holds what
// was read, the code stays as the file spelt it. Gives the bits to keep as read.
template <class Enum>
u32 KeptCode(std::optional<u32> asRead, BitField code, Enum last, Enum value) {
  // A known code that has not changed also passes the test, and keeping its bits gives the same
  // result as writing it. Without flags as read the mask is 0, so the model's value is written.
  return asRead && EnumeratorUpTo(last, code.In(*asRead)) == value ? code.Mask() : 0;
}

// A state that names no visibility reads as a visible sheet; it stays as read while the sheet is.
u32 StateOf(const ISheet& sheet) {
  // For a state past VeryHidden, the sheet was read as visible. While it is visible the odd state
  // is written back; once the sheet is hidden the comparison fails and the enumerator is written
  // instead.
  const auto state = sheet.StateAsRead();
  if (state && EnumeratorUpTo(SheetVisibility::VeryHidden, *state) == sheet.Visibility()) {
    return *state;
  }
  return static_cast<u32>(sheet.Visibility());
}

u32 FlagsOf(const BookProperties& properties) {
  using namespace wb_prop;
  // The external link bit says the opposite of the setting: it is set when link values are not
  // saved.
  const u32 written =
      kDate1904.If(properties.date1904) |
      kHideBordersOfUnselectedTables.If(properties.hideBordersOfUnselectedTables) |
      kRemovePersonalInformation.If(properties.removePersonalInformation) |
      kAskedAboutSolution.If(properties.askedAboutSolution) |
      kShowInkAnnotation.If(properties.showInkAnnotation) | kBackup.If(properties.createBackup) |
      kNoExternalLinkValues.If(!properties.saveExternalLinkValues) |
      kUpdateLinks.With(properties.linkUpdate) |
      kHidePivotFieldList.If(properties.hidePivotFieldList) |
      kPublishItems.If(properties.publishItems) |
      kCheckCompatibility.If(properties.checkCompatibility) | kObjects.With(properties.objects) |
      kShowPivotChartFilter.If(properties.showPivotChartFilter) |
      kAutoCompressPictures.If(properties.autoCompressPictures) |
      kRefreshAllConnections.If(properties.refreshAllConnections);
  // Taking a code's mask out of the owned bits makes KeepUnowned use the file's bits for it. The
  // two codes are judged separately, so changing the link update leaves an unknown object display
  // as it was read.
  const u32 owned =
      kOwned &
      ~KeptCode(properties.flagsAsRead, kUpdateLinks, LinkUpdate::Always, properties.linkUpdate) &
      ~KeptCode(properties.flagsAsRead, kObjects, ObjectDisplay::None, properties.objects);
  return KeepUnowned(properties.flagsAsRead, owned, written);
}

u32 FlagsOf(const BookProtection& protection) {
  using namespace book_protection;
  const u32 written = kLockStructure.If(protection.lockStructure) |
                      kLockWindows.If(protection.lockWindows) |
                      kLockRevisions.If(protection.lockRevisions);
  return KeepUnowned(protection.flagsAsRead, kOwned, written);
}

// Any word but 0 recommends opening read-only; the file's own one stays while it still does.
u16 ReadOnlyWordOf(const FileSharing& sharing) {
  if (!sharing.readOnlyRecommended) return 0;
  // A word read as 5 is written as 5, and without a word from a file 1 is written. Turning the
  // recommendation off gives 0 whatever was read.
  return sharing.readOnlyRecommendedAsRead.value_or(1);
}

u32 FlagsOf(const BookWindow& window) {
  using namespace book_view;
  // Where the model does not say whether the window is very hidden, that bit follows the plain
  // hidden bit: a hidden window then gets both, a shown one neither.
  const u32 written =
      kHidden.If(window.hidden) | kVeryHidden.If(window.veryHidden.value_or(window.hidden)) |
      kMinimized.If(window.minimized) | kHorizontalScrollBar.If(window.showHorizontalScrollBar) |
      kVerticalScrollBar.If(window.showVerticalScrollBar) | kSheetTabs.If(window.showSheetTabs) |
      kGroupFilterDates.If(window.groupDatesInFilters);
  return KeepUnowned(window.flagsAsRead, kOwned, written);
}

u32 FlagsOf(const CalculationSettings& settings) {
  using namespace calc_prop;
  // Three of these bits say the opposite of their settings: A1 references, full precision and a
  // thread count set by the user are each set when the setting is false.
  const u32 written = kFullCalcOnLoad.If(settings.fullCalculationOnLoad) |
                      kA1References.If(!settings.r1c1References) | kIterate.If(settings.iterate) |
                      kFullPrecision.If(!settings.precisionAsDisplayed) |
                      kSomeUncalculated.If(settings.resultsOutdated) |
                      kRecalcBeforeSave.If(settings.recalculateBeforeSave) |
                      kMultiThreaded.If(settings.multiThreaded) |
                      kUserSetThreadCount.If(!settings.automaticThreadCount);
  return KeepUnowned(settings.flagsAsRead, kOwned, written);
}

// Results that came with a file are those of the engine that the file names, not of ours.
u32 EngineOf(const CalculationSettings& settings) {
  // The file's version wins even when the results are outdated; kSomeUncalculated in the flags
  // still reports that. Without a version, outdated results get 1 and current ones
  // kCurrentCalcEngine.
  if (settings.engineVersion) return *settings.engineVersion;
  return settings.resultsOutdated ? kOldestCalcEngine : kCurrentCalcEngine;
}

u32 ModeOf(const CalculationSettings& settings) {
  using namespace calc_prop;
  // Manual is tested first, so it hides exceptTables when both are set.
  const u32 mode = settings.manual         ? kManual
                   : settings.exceptTables ? kAutomaticExceptTables
                                           : kAutomatic;
  // A code that names no mode reads as automatic, and stays while the book calculates so.
  const bool unnamedHolds =
      settings.modeAsRead && *settings.modeAsRead > kAutomaticExceptTables && mode == kAutomatic;
  return unnamedHolds ? *settings.modeAsRead : mode;
}

u32 FlagsOf(const CustomBookView& view) {
  using namespace user_book_view;
  // A normal window sets neither the minimized nor the maximized bit. A comment display without a
  // code of its own is written as 0.
  const u32 written = kMinimized.If(view.windowState == WindowState::Minimized) |
                      kHorizontalScrollBar.If(view.showHorizontalScrollBar) |
                      kVerticalScrollBar.If(view.showVerticalScrollBar) |
                      kSheetTabs.If(view.showSheetTabs) |
                      kMaximized.If(view.windowState == WindowState::Maximized) |
                      kFormulaBar.If(view.showFormulaBar) | kStatusBar.If(view.showStatusBar) |
                      kComments.With(kCommentDisplays.Backward(view.comments).value_or(0)) |
                      kObjects.With(view.objects) | kPrintSettings.If(view.includesPrintSettings) |
                      kFilterSettings.If(view.includesFilterSettings) |
                      kUpdateAutomatically.If(view.updateAutomatically) |
                      kSavedChangesWin.If(view.savedChangesWin) |
                      kOnlyReceiveChanges.If(view.onlyReceiveChanges) | kPersonal.If(view.personal);
  // Both bits of the state as read while they still give the view's state.
  const bool stateHolds = view.flagsAsRead && WindowStateIn(*view.flagsAsRead) == view.windowState;
  // Without the pair among the owned bits, KeepUnowned takes both from the file, even a
  // combination that this code would not produce. Once the view's state differs from what those
  // bits mean, the pair is owned again and the state computed above is written.
  const auto owned = stateHolds ? kOwnedFlags & ~kWindowStateFlags : kOwnedFlags;
  return KeepUnowned(view.flagsAsRead, owned, written);
}

void WriteArgumentDescriptions(KXlsbRecordWriter& out, const FunctionDescription& description) {
  // The count in the record and the loop below use the same limit, so they agree: of 300
  // descriptions, 255 are announced and 255 follow.
  const auto count = std::min(description.arguments.size(), kMostArgumentDescriptions);
  // A function without described arguments gets no record, even if it is in the list.
  if (count == 0) return;
  out.BeginRecord(BrtNameExt).U32(frt_header::kBlank).U32(count);
  out.WriteXLWideString(description.function);
  for (const auto& [argument, text] : std::span(description.arguments).first(count)) {
    out.U32(argument).WriteXLWideString(text);
  }
  out.EndRecord();
}

}  // namespace

KWorkbookPartWriter::KWorkbookPartWriter(KXlsbWriterEnv& env)
    : env_(env), book_(env.Book()), out_(env.GetWorkbookPart()) {}

// The sequence of calls is the sequence of records in the part, so moving a call moves its records
// in the file. Steps that write to out_ from elsewhere must leave no record open, as the next step
// begins its own. Finish comes after the closing record.
void KWorkbookPartWriter::Write() {
  out_.WriteEmptyRecord(BrtBeginBook);
  WriteFileVersion();
  WriteFileSharing();
  WriteWbProp();
  WriteSaveTraces();
  WriteBookProtection();
  WriteBookViews();
  WriteBundleSheets();
  WriteFunctionGroups();
  env_.ExternBooks().WriteExternals(out_);
  env_.Names().Write(out_);
  WriteCalcProp();
  WriteOleSize();
  WriteUserBookViews();
  WritePivotCacheIds(env_, out_);
  WriteWebAndSmartTagOptions();
  WriteFileRecovery();
  WriteFunctionCategories();
  WriteExtPivotCacheIds(env_, out_);
  WriteSlicerCacheIds(env_, out_);
  WriteNewerProperties();
  WriteCalcFeatures();
  WriteForeignBlocks(out_, book_.Get<IBookSettings>().Extras().foreignBlocks);
  out_.WriteEmptyRecord(BrtEndBook);
  out_.Finish();
}

void KWorkbookPartWriter::WriteFileVersion() {
  const FileVersion version{
      .application = u"xl", .lastEdited = u"3", .lowestEdited = u"5", .build = u"9302"};
  out_.BeginRecord(BrtFileVersion)
      .Guid(book_.Get<IBookSettings>().Extras().typeLibrary)
      .WriteXLWideString(version.application)
      .WriteXLWideString(version.lastEdited)
      .WriteXLWideString(version.lowestEdited)
      .WriteXLWideString(version.build)
      .EndRecord();
}

void KWorkbookPartWriter::WriteFileSharing() {
  const auto& sharing = book_.Get<IBookProtection>().Sharing();
  // A verifier counts only while the file is reserved for writing; otherwise it is taken as 0 and
  // gives no reason to write the record.
  const u16 verifier = sharing.writeReserved ? sharing.verifier : 0;
  if (verifier == 0 && !sharing.hash.IsUsable() && !sharing.readOnlyRecommended) return;

  const auto& userName = book_.Get<IBookSettings>().UserName();
  // A usable hash gives two records, the one with the hash first. The plain one still carries the
  // read-only word and the user name, with 0 as its verifier.
  if (sharing.hash.IsUsable()) {
    out_.BeginRecord(BrtFileSharingIso)
        .U32(sharing.hash.spinCount)
        .U16(ReadOnlyWordOf(sharing))
        .WriteXLNullableWideString(userName);
    EncodeProtectionHash(out_, sharing.hash);
    out_.EndRecord();
  }
  out_.BeginRecord(BrtFileSharing)
      .U16(ReadOnlyWordOf(sharing))
      .U16(VerifierBeside(sharing.hash, verifier))
      .WriteXLNullableWideString(userName)
      .EndRecord();
}

void KWorkbookPartWriter::WriteWbProp() {
  const auto& properties = book_.Get<IBookSettings>().Properties();
  out_.BeginRecord(BrtWbProp)
      .U32(FlagsOf(properties))
      .U32(properties.themeVersion)
      .WriteXLWideString(properties.codeName)
      .EndRecord();
}

void KWorkbookPartWriter::WriteSaveTraces() {
  const auto& extras = book_.Get<IBookSettings>().Extras();
  // The folder and the revision are independent of each other. Each goes into an alternative block
  // of its own, marked with the version that a reader must know to use it.
  if (!extras.savedFolder.empty()) {
    WriteAlternative(out_, kSavedFolderVersion, [&] {
      out_.BeginRecord(BrtAbsPath15).WriteXLWideString(extras.savedFolder).EndRecord();
    });
  }
  if (const auto& revision = extras.revision) {
    WriteAlternative(out_, ac_version::kExtended2016, [&] {
      out_.BeginRecord(BrtRevisionPtr)
          .U64(revision->lastSavedRevision)
          .WriteXLWideString(revision->documentId)
          .U32(revision->coauthoringVersionLast)
          .U32(revision->coauthoringVersionMax)
          .Guid(revision->lastSaveUid)
          .EndRecord();
    });
  }
}

void KWorkbookPartWriter::WriteBookProtection() {
  const auto& protection = book_.Get<IBookProtection>().Protection();
  // A lock on revisions is reason enough by itself, without protection of the book.
  if (!protection.isProtected && !protection.lockRevisions) return;

  // One usable hash of the two is enough for this record. Both spin counts come first and then
  // both hashes, book before revisions, so an unusable hash still takes its place and the fields
  // stay aligned.
  if (protection.hash.IsUsable() || protection.revisionsHash.IsUsable()) {
    out_.BeginRecord(BrtBookProtectionIso)
        .U32(SpinCountOf(protection.hash))
        .U32(SpinCountOf(protection.revisionsHash))
        .U16(FlagsOf(protection));
    EncodeProtectionHash(out_, protection.hash);
    EncodeProtectionHash(out_, protection.revisionsHash);
    out_.EndRecord();
  }
  // Each password is judged by its own hash: if just the book's password has one, its verifier is
  // 0 and that of the revisions is written as stored.
  out_.BeginRecord(BrtBookProtection)
      .U16(VerifierBeside(protection.hash, protection.verifier))
      .U16(VerifierBeside(protection.revisionsHash, protection.revisionsVerifier))
      .U16(FlagsOf(protection))
      .EndRecord();
}

void KWorkbookPartWriter::WriteBookViews() {
  out_.WriteEmptyRecord(BrtBeginBookViews);
  for (const auto& window : book_.Get<IBookWindows>().Windows()) {
    // The id is a separate record and must come directly before the view it belongs to.
    if (window.uid) WriteUid(out_, book_view::kUidVersion, *window.uid);
    out_.BeginRecord(BrtBookView)
        .I32(window.left)
        .I32(window.top)
        .U32(window.width)
        .U32(window.height)
        .U32(window.tabRatio)
        .U32(window.firstVisibleTab)
        .U32(window.activeSheet)
        .U8(FlagsOf(window))
        .EndRecord();
  }
  out_.WriteEmptyRecord(BrtEndBookViews);
}

void KWorkbookPartWriter::WriteBundleSheets() {
  out_.WriteEmptyRecord(BrtBeginBundleShs);
  // Sheets are listed by index, so the list has the book's own order.
  for (i32 index = 0; index < book_.SheetCount(); ++index) WriteBundleSheet(book_.Sheet(index));
  out_.WriteEmptyRecord(BrtEndBundleShs);
}

void KWorkbookPartWriter::WriteBundleSheet(const ISheet& sheet) {
  const auto& workbook = env_.GetWorkbookPart();
  // The relationship id is looked up in the workbook part, so the sheet parts must have been added
  // before this runs. A sheet for which no part is found is still listed by name and tab id.
  const auto* part = workbook.GetWorksheetPart(sheet.Index());
  out_.BeginRecord(BrtBundleSh)
      .U32(StateOf(sheet))
      .U32(sheet.TabId())
      .WriteXLNullableWideString(part ? workbook.IdOf(*part) : WStr())
      .WriteXLWideString(sheet.Name())
      .EndRecord();
}

void KWorkbookPartWriter::WriteFunctionGroups() {
  const auto& groups = book_.Get<IFunctionGroups>();
  if (!groups.ListsGroups()) return;
  // The number of built-in groups is stored apart from the names, and is written even if no names
  // follow.
  out_.BeginRecord(BrtBeginFnGroup).U8(groups.BuiltinGroupCount()).EndRecord();
  for (const auto& name : groups.Groups()) {
    out_.BeginRecord(BrtFnGroup).WriteXLWideString(name).EndRecord();
  }
  out_.WriteEmptyRecord(BrtEndFnGroup);
}

bool KWorkbookPartWriter::HasNoCalculation() const {
  // Compares the whole settings with defaults that are marked as absent. A book that was read
  // without calculation settings thus stays without them, but a single changed setting, such as
  // the iteration count, makes them unequal and the record is written.
  CalculationSettings absent;
  absent.absentAsRead = true;
  return book_.Get<IBookSettings>().Calculation() == absent;
}

void KWorkbookPartWriter::WriteCalcProp() {
  const auto& settings = book_.Get<IBookSettings>().Calculation();
  if (HasNoCalculation()) return;
  // A count of 0 iterations is replaced by 100; other counts pass unchanged. The threads are
  // written as stored, and the flags tell whether the user chose them.
  out_.BeginRecord(BrtCalcProp)
      .U32(EngineOf(settings))
      .U32(ModeOf(settings))
      .U32(settings.iterationCount != 0 ? settings.iterationCount : kDefaultIterationCount)
      .F64(settings.maxChange)
      .U32(settings.threadCount)
      .U16(FlagsOf(settings))
      .EndRecord();
}

void KWorkbookPartWriter::WriteOleSize() {
  const auto range = book_.Get<IOleSize>().Range();
  if (range) out_.BeginRecord(BrtOleSize).Rfx(*range).EndRecord();
}

void KWorkbookPartWriter::WriteUserBookViews() {
  for (const auto& view : book_.Get<ICustomBookViews>().Views()) {
    env_.ThrowIfCancelled();
    // The record holds edges, not sizes: a view at left 10 with width 800 is written as 10 and
    // 810. The sums are made in 64 bits, so adding cannot overflow. The active sheet is stored by
    // its sheet id, not its index; a negative index means that the sheet is gone, and the id kept
    // for it is written.
    out_.BeginRecord(BrtUserBookView)
        .I32(view.left)
        .I32(i64{view.left} + view.width)
        .I32(view.top)
        .I32(i64{view.top} + view.height)
        .I32(view.activeSheet < 0 ? view.missingSheetTabId : env_.GetSheetId(view.activeSheet))
        .U32(view.tabRatio)
        .Guid(view.guid)
        .U16(view.minutesBetweenUpdates)
        .U32(FlagsOf(view))
        .WriteXLWideString(view.name)
        .EndRecord();
  }
}

void KWorkbookPartWriter::WriteWebAndSmartTagOptions() {
  const auto& extras = book_.Get<IBookSettings>().Extras();
  // Smart tag options, smart tag types and web options are tested separately, so each can be
  // present without the others.
  if (const auto& tags = extras.smartTags) {
    using namespace wb_factoid;
    const u32 written = kEmbed.If(tags->embed) | kShow.With(tags->show);
    out_.BeginRecord(BrtWbFactoid).U8(KeepUnowned(tags->flagsAsRead, kOwned, written)).EndRecord();
  }
  if (!extras.smartTagTypes.empty()) {
    out_.WriteEmptyRecord(BrtBeginSmartTagTypes);
    for (const auto& type : extras.smartTagTypes) {
      out_.BeginRecord(BrtSmartTagType)
          .WriteXLWideString(type.namespaceUri)
          .WriteXLWideString(type.name)
          .WriteXLNullableWideString(type.url)
          .EndRecord();
    }
    out_.WriteEmptyRecord(BrtEndSmartTagTypes);
  }
  if (const auto& web = extras.webPublishing) {
    using namespace web_opt;
    const u32 written = kRelyOnCss.If(web->relyOnCss) |
                        kOrganizeInFolder.If(web->organizeInFolder) |
                        kLongFileNames.If(web->longFileNames) | kRelyOnVml.If(web->relyOnVml) |
                        kAllowPng.If(web->allowPng);
    out_.BeginRecord(BrtWebOpt)
        .U16(KeepUnowned(web->flagsAsRead, kOwned, written))
        .U8(web->targetScreen)
        .U32(web->dotsPerInch)
        .U32(web->codePage)
        .EndRecord();
  }
}

void KWorkbookPartWriter::WriteFileRecovery() {
  using namespace file_recover;
  const auto& recovery = book_.Get<IBookSettings>().Extras().recovery;
  // Tests that recovery options exist, not that one is on: with all four false the record is still
  // written.
  if (!recovery) return;
  const u32 written = kAutoRecoverOff.If(recovery->autoRecoverOff) |
                      kSavedAfterCrash.If(recovery->savedAfterCrash) |
                      kLoadedForDataOnly.If(recovery->loadedForDataOnly) |
                      kLoadedRepaired.If(recovery->loadedRepaired);
  out_.BeginRecord(BrtFileRecover)
      .U8(KeepUnowned(recovery->flagsAsRead, kOwned, written))
      .EndRecord();
}

void KWorkbookPartWriter::WriteNewerProperties() {
  const auto& extras = book_.Get<IBookSettings>().Extras();
  // Each of the two properties has its own future block, marked with the product that introduced
  // it, so a reader can know one and skip the other.
  if (const auto& pictures = extras.pictures) {
    WriteFutureBlock(out_, frt_product::kExcel2010, [&] {
      out_.BeginRecord(BrtWbProp14)
          .U32(frt_header::kBlank)
          .U8(KeepUnowned(pictures->flagsAsRead, wb_prop14::kOwned,
                          wb_prop14::kDiscardEditData.If(pictures->discardEditData)))
          .U32(pictures->defaultDpi)
          .U32(pictures->accuracyVersion)
          .EndRecord();
    });
  }
  // This tests whether the setting is present, not its value. A setting of false still writes the
  // record, with its bit clear; an absent one writes nothing.
  if (const auto tracks = extras.chartsTrackReferenceBase) {
    WriteFutureBlock(out_, frt_product::kExcel2013, [&] {
      out_.BeginRecord(BrtWorkBookPr15)
          .U8(KeepUnowned(extras.chartTrackingFlagsAsRead, workbook_pr15::kOwned,
                          workbook_pr15::kChartsTrackReferenceBase.If(*tracks)))
          .EndRecord();
    });
  }
}

void KWorkbookPartWriter::WriteFunctionCategories() {
  const auto descriptions = book_.Get<IFunctionGroups>().Descriptions();
  // Returning here avoids a future block with nothing in it.
  if (descriptions.empty()) return;
  WriteFutureBlock(out_, frt_product::kExcel2010, [&] {
    for (const auto& description : descriptions) WriteArgumentDescriptions(out_, description);
  });
}

void KWorkbookPartWriter::WriteCalcFeatures() {
  // The features are those of the engine that calculated the results, which a file names.
  const auto& listed = book_.Get<IBookSettings>().Extras().calculationFeatures;
  const bool fromFile = book_.Get<IBookSettings>().Calculation().engineVersion.has_value();
  // Without a list, nothing is written if the file named its engine, since the built-in names
  // would then claim features for results of another engine, or if the book has no calculation
  // record. Otherwise the seven built-in names are written.
  if (!listed && (fromFile || HasNoCalculation())) return;
  std::vector<WStrView> features(std::begin(kCalcFeatures), std::end(kCalcFeatures));
  // The file's list replaces the built-in names as a whole, even when it is empty. The entries are
  // views of the host's strings, so the list must not change until the block is written.
  if (listed) features.assign(listed->begin(), listed->end());
  WriteFutureBlock(out_, kCalcFeaturesProduct, [&] {
    out_.WriteEmptyRecord(BrtBeginCalcFeatures);
    for (const auto feature : features) {
      out_.BeginRecord(BrtCalcFeature)
          .U32(frt_header::kBlank)
          .WriteXLWideString(feature)
          .EndRecord();
    }
    out_.WriteEmptyRecord(BrtEndCalcFeatures);
  });
}

}  // namespace xlsb
