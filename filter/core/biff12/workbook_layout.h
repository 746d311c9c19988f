// The flags and codes of the workbook part's own records.
#pragma once

#include "filter/core/biff12/future_records.h"
#include "platform/bits.h"
#include "platform/mapping.h"
#include "sdk/custom_book_views.h"

namespace xlsb {

namespace wb_prop {

inline constexpr size_t kMinSize = 8;

inline constexpr Flag kDate1904{0};
inline constexpr Flag kHideBordersOfUnselectedTables{2};
inline constexpr Flag kRemovePersonalInformation{3};
inline constexpr Flag kAskedAboutSolution{4};
inline constexpr Flag kShowInkAnnotation{5};
inline constexpr Flag kBackup{6};
inline constexpr Flag kNoExternalLinkValues{7};
// Two bits that hold a number from 0 to 3, not two switches; a value of 2 is 0x200 in the word.
inline constexpr BitField kUpdateLinks{8, 2};
inline constexpr Flag kHidePivotFieldList{10};
inline constexpr Flag kPublishItems{11};
inline constexpr Flag kCheckCompatibility{12};
inline constexpr BitField kObjects{13, 2};
inline constexpr Flag kShowPivotChartFilter{15};
// This flag and the next one lie above the low 16 bits, so the flags have to be handled as a
// 32-bit number.
inline constexpr Flag kAutoCompressPictures{16};
inline constexpr Flag kRefreshAllConnections{18};

// Comes to 0x5FFFD: bits 0 to 16 without bit 1, and bit 18. A flag added above has to be added
// here too, or the mask will not count it as owned.
inline constexpr u32 kOwned =
    kDate1904.Mask() | kHideBordersOfUnselectedTables.Mask() | kRemovePersonalInformation.Mask() |
    kAskedAboutSolution.Mask() | kShowInkAnnotation.Mask() | kBackup.Mask() |
    kNoExternalLinkValues.Mask() | kUpdateLinks.Mask() | kHidePivotFieldList.Mask() |
    kPublishItems.Mask() | kCheckCompatibility.Mask() | kObjects.Mask() |
    kShowPivotChartFilter.Mask() | kAutoCompressPictures.Mask() | kRefreshAllConnections.Mask();

}  // namespace wb_prop

namespace calc_prop {

// The three modes are whole values to compare for equality, not bits to test. Manual is zero, so a
// mask test could never find it, and a field left at zero means manual.
inline constexpr u32 kManual = 0;
inline constexpr u32 kAutomatic = 1;
inline constexpr u32 kAutomaticExceptTables = 2;

inline constexpr Flag kFullCalcOnLoad{0};
inline constexpr Flag kA1References{1};
inline constexpr Flag kIterate{2};
inline constexpr Flag kFullPrecision{3};
inline constexpr Flag kSomeUncalculated{4};
inline constexpr Flag kRecalcBeforeSave{5};
inline constexpr Flag kMultiThreaded{6};
inline constexpr Flag kUserSetThreadCount{7};

// Comes to 0xFF, the whole of the lowest byte. The calculation mode has no part in it, being a
// value apart from these flags.
inline constexpr u32 kOwned = kFullCalcOnLoad.Mask() | kA1References.Mask() | kIterate.Mask() |
                              kFullPrecision.Mask() | kSomeUncalculated.Mask() |
                              kRecalcBeforeSave.Mask() | kMultiThreaded.Mask() |
                              kUserSetThreadCount.Mask();

}  // namespace calc_prop

namespace file_recover {

inline constexpr Flag kAutoRecoverOff{0};
inline constexpr Flag kSavedAfterCrash{1};
inline constexpr Flag kLoadedForDataOnly{2};
inline constexpr Flag kLoadedRepaired{3};

// Comes to 0x0F; the bits from 4 up are outside it.
inline constexpr u32 kOwned = kAutoRecoverOff.Mask() | kSavedAfterCrash.Mask() |
                              kLoadedForDataOnly.Mask() | kLoadedRepaired.Mask();

}  // namespace file_recover

namespace web_opt {

inline constexpr Flag kRelyOnCss{0};
inline constexpr Flag kOrganizeInFolder{1};
inline constexpr Flag kLongFileNames{2};
inline constexpr Flag kRelyOnVml{3};
inline constexpr Flag kAllowPng{4};

// Comes to 0x1F, one bit for each of the five switches.
inline constexpr u32 kOwned = kRelyOnCss.Mask() | kOrganizeInFolder.Mask() | kLongFileNames.Mask() |
                              kRelyOnVml.Mask() | kAllowPng.Mask();

}  // namespace web_opt

namespace wb_factoid {

inline constexpr Flag kEmbed{0};
// Sits just above the embed flag, so a value of 2 here with embedding on gives 2 * 2 + 1 = 5.
inline constexpr BitField kShow{1, 2};

// Comes to 7, as the field adds two bits to the flag's one.
inline constexpr u32 kOwned = kEmbed.Mask() | kShow.Mask();

}  // namespace wb_factoid

namespace wb_prop14 {

inline constexpr Flag kDiscardEditData{0};

inline constexpr u32 kOwned = kDiscardEditData.Mask();

}  // namespace wb_prop14

namespace workbook_pr15 {

inline constexpr Flag kChartsTrackReferenceBase{0};

inline constexpr u32 kOwned = kChartsTrackReferenceBase.Mask();

}  // namespace workbook_pr15

/// The alternate content that holds the folder that the book was saved in, and its revision.
inline constexpr u32 kSavedFolderVersion =
    frt_product::kExcel2013 | ac_version::kHasAlternative.Mask();

namespace book_view {

inline constexpr Flag kHidden{0};
// A bit of its own beside kHidden, not the upper half of a two-bit state, so each has to be tested
// and written separately.
inline constexpr Flag kVeryHidden{1};
inline constexpr Flag kMinimized{2};
// The scroll bars and the sheet tabs are bits 3 to 5 here but bits 1 to 3 in user_book_view. The
// names are the same in both, so take care which namespace is in use.
inline constexpr Flag kHorizontalScrollBar{3};
inline constexpr Flag kVerticalScrollBar{4};
inline constexpr Flag kSheetTabs{5};
inline constexpr Flag kGroupFilterDates{6};

// Comes to 0x7F, bits 0 to 6.
inline constexpr u32 kOwned = kHidden.Mask() | kVeryHidden.Mask() | kMinimized.Mask() |
                              kHorizontalScrollBar.Mask() | kVerticalScrollBar.Mask() |
                              kSheetTabs.Mask() | kGroupFilterDates.Mask();

/// The alternate content that holds a window's uid.
inline constexpr u32 kUidVersion =
    frt_product::kVersion.With(0x1002) | ac_version::kHasAlternative.Mask();

}  // namespace book_view

namespace book_protection {

inline constexpr Flag kLockStructure{0};
inline constexpr Flag kLockWindows{1};
inline constexpr Flag kLockRevisions{2};

// Comes to 7, one bit for each lock.
inline constexpr u32 kOwned = kLockStructure.Mask() | kLockWindows.Mask() | kLockRevisions.Mask();

}  // namespace book_protection

namespace user_book_view {

inline constexpr Flag kMinimized{0};
inline constexpr Flag kHorizontalScrollBar{1};
inline constexpr Flag kVerticalScrollBar{2};
inline constexpr Flag kSheetTabs{3};
inline constexpr Flag kMaximized{4};
inline constexpr Flag kFormulaBar{5};
inline constexpr Flag kStatusBar{6};
// Bits 7 and 8 as one number, whose codes kCommentDisplays below translates.
inline constexpr BitField kComments{7, 2};
inline constexpr BitField kObjects{9, 2};
inline constexpr Flag kPrintSettings{11};
inline constexpr Flag kFilterSettings{12};
inline constexpr Flag kUpdateAutomatically{13};
inline constexpr Flag kSavedChangesWin{14};
inline constexpr Flag kOnlyReceiveChanges{15};
// The one flag here above the low 16 bits. With it the owned bits run from 0 to 16 without a gap,
// which makes 0x1FFFF.
inline constexpr Flag kPersonal{16};

/// The bits that members of the view stand for; a save gives back the rest of the word as read.
inline constexpr u32 kOwnedFlags =
    kMinimized.Mask() | kHorizontalScrollBar.Mask() | kVerticalScrollBar.Mask() |
    kSheetTabs.Mask() | kMaximized.Mask() | kFormulaBar.Mask() | kStatusBar.Mask() |
    kComments.Mask() | kObjects.Mask() | kPrintSettings.Mask() | kFilterSettings.Mask() |
    kUpdateAutomatically.Mask() | kSavedChangesWin.Mask() | kOnlyReceiveChanges.Mask() |
    kPersonal.Mask();

/// The two bits of the window's state, which a file may set both; maximized then wins.
inline constexpr u32 kWindowStateFlags = kMinimized.Mask() | kMaximized.Mask();

// Gives one state for any word: 0x11 and 0x10 are maximized, 0x01 is minimized, and neither bit is
// normal. When writing a state back, clear both bits first, since a maximized bit left over from
// the file would hide a minimized one.
constexpr WindowState WindowStateIn(u32 flags) {
  // This test has to stay ahead of the minimized one, as the order alone decides a word that has
  // both bits.
  if (kMaximized.In(flags)) return WindowState::Maximized;
  return kMinimized.In(flags) ? WindowState::Minimized : WindowState::Normal;
}

// The field has two bits and can therefore hold 3, which has no entry here, so a lookup with a
// value from a file has to allow for no match.
inline constexpr auto kCommentDisplays = MakeMapping<u32, CommentDisplay>({
    {0, CommentDisplay::None},
    {1, CommentDisplay::IndicatorOnly},
    {2, CommentDisplay::IndicatorAndComment},
});

}  // namespace user_book_view

}  // namespace xlsb
