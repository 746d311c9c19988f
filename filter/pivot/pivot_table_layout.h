// The records of a pivot table part, as its reader and its writer share them.
#pragma once

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/record_types.h"
#include "platform/mapping.h"
#include "sdk/pivot_tables.h"

namespace xlsb {

/// BrtBeginSXView begins with three words of flags.
namespace sx_view {

using Options = PivotViewOptions;

inline constexpr size_t kLongestName = 255;

// The first word
inline constexpr BitField kCreatedVersion{0, 8};
inline constexpr Flag kLabelSeveralPageItems{14};
/// One less than the indent, and all ones for none.
inline constexpr BitField kIndent{24, 7};
inline constexpr FlagMember<Options> kDisplayFlags[] = {
    {Flag{8}, &Options::showItemsWithoutDataField},
    {Flag{11}, &Options::updateOnLoad},
    {Flag{20}, &Options::showDrillButtons, kInverted},
    {Flag{21}, &Options::printDrillButtons},
    {Flag{22}, &Options::showPropertyTips},
    {Flag{23}, &Options::showTips, kInverted},
    {Flag{31}, &Options::showHeaders, kInverted},
};

// The second word
inline constexpr Flag kEnableWizard{4};
inline constexpr Flag kEnableFieldDialog{6};
inline constexpr Flag kAlwaysSet{16};
inline constexpr Flag kRepeatItemsOnPrintedPages{17};
inline constexpr Flag kHasDataCaption{19};
inline constexpr Flag kHasGrandTotalCaption{20};
inline constexpr Flag kHasPageFieldStyle{21};
inline constexpr Flag kHasTableStyle{22};
inline constexpr Flag kHasVacatedStyle{23};
inline constexpr Flag kAutoFormatSetsSizes{29};
inline constexpr Flag kHasTag{30};
inline constexpr FlagMember<Options> kContentFlags[] = {
    {Flag{2}, &Options::showEmptyRows},
    {Flag{3}, &Options::showEmptyColumns},
    {Flag{5}, &Options::enableDrill},
    {Flag{7}, &Options::preserveFormatting},
    {Flag{8}, &Options::fitColumnsOnUpdate},
    {Flag{9}, &Options::showErrorText},
    {Flag{10}, &Options::showEmptyText},
    {Flag{11}, &Options::pageFieldsDownThenOver, kInverted},
    {Flag{12}, &Options::subtotalHiddenPageItems},
    {Flag{13}, &Options::rowGrandTotals},
    {Flag{14}, &Options::columnGrandTotals},
    {Flag{15}, &Options::printTitles},
    {Flag{18}, &Options::mergeLabels},
};

// The third word
inline constexpr Flag kLacksErrorText{6};
inline constexpr Flag kLacksEmptyText{7};
inline constexpr Flag kHasRowHeaderCaption{10};
inline constexpr Flag kHasColumnHeaderCaption{11};
inline constexpr FlagMember<Options> kLayoutFlags[] = {
    {Flag{0}, &Options::compactNewFields},
    {Flag{1}, &Options::outlineNewFields},
    {Flag{2}, &Options::outlineData},
    {Flag{3}, &Options::compactData},
    {Flag{4}, &Options::gridDropZones, kInverted},
    {Flag{9}, &Options::severalFiltersPerField, kInverted},
    {Flag{12}, &Options::sortFieldList},
    {Flag{14}, &Options::sortByCustomLists, kInverted},
};

/// Of the three words, those that say which texts follow the name.
inline constexpr size_t kContentWord = 1;
inline constexpr size_t kLayoutWord = 2;

/// A text that follows the data caption, with the bit of the content or the layout word that
/// says whether the record has it.
struct OptionalText {
  WStr Options::*text;
  size_t word;
  Flag flag;

  /// The bit is set when the text is absent.
  bool inverted = false;
};

/// In the order of the record.
inline constexpr OptionalText kOptionalTexts[] = {
    {&Options::grandTotalCaption, kContentWord, kHasGrandTotalCaption},
    {&Options::errorText, kLayoutWord, kLacksErrorText, kInverted},
    {&Options::emptyText, kLayoutWord, kLacksEmptyText, kInverted},
    {&Options::pageFieldStyle, kContentWord, kHasPageFieldStyle},
    {&Options::tableStyle, kContentWord, kHasTableStyle},
    {&Options::vacatedStyle, kContentWord, kHasVacatedStyle},
    {&Options::tag, kContentWord, kHasTag},
    {&Options::columnHeaderCaption, kLayoutWord, kHasColumnHeaderCaption},
    {&Options::rowHeaderCaption, kLayoutWord, kHasRowHeaderCaption},
};
static_assert(std::size(kOptionalTexts) ==
              std::tuple_size_v<decltype(PivotTable::emptyTextsAsRead)>);

inline constexpr u32 kDefaultAutoFormat = 1;

}  // namespace sx_view

/// BrtBeginSXView14
namespace sx_view14 {

inline constexpr size_t kLeastSize = 9;
inline constexpr u8 kFirstVersion = 4;
inline constexpr Flag kShowValuesRow{4};

}  // namespace sx_view14

/// BrtBeginSXVD
namespace sx_field {

using Field = PivotFieldInfo;

inline constexpr size_t kSize = 20;

// The first word
inline constexpr BitField kAxes{0, 4};
inline constexpr BitField kSubtotals{8, 12};
inline constexpr Flag kCompact{28};
inline constexpr Flag kHasName{29};

// The second word
inline constexpr BitField kDraggableToAxes{0, 3};
inline constexpr Flag kDraggableOff{3};
inline constexpr Flag kDraggableToData{4};
inline constexpr Flag kSorted{12};
inline constexpr Flag kAscending{13};
inline constexpr Flag kFilteredByValue{17};
inline constexpr FlagMember<Field> kFlags[] = {
    {Flag{5}, &Field::showItemsWithoutData},
    {Flag{6}, &Field::outline},
    {Flag{7}, &Field::blankLineAfterItems},
    {Flag{8}, &Field::subtotalsAtTop},
    {Flag{11}, &Field::pageBreakAfterItems},
    {Flag{18}, &Field::filterIncludesNewItems, kInverted},
    {Flag{19}, &Field::allowSeveralPageItems},
    {Flag{20}, &Field::sortsByDefault, kInverted},
};

/// BrtSXVD14
inline constexpr size_t kExtensionSize = 12;
inline constexpr Flag kRepeatLabels{0};

}  // namespace sx_field

/// BrtBeginSXVI
namespace sx_item {

inline constexpr size_t kSize = 7;
inline constexpr u32 kNoCacheItem = 0xFFFFFFFF;

inline constexpr Flag kHasName{4};
inline constexpr FlagMember<PivotItemInfo> kFlags[] = {
    {Flag{0}, &PivotItemInfo::hidden},
    {Flag{1}, &PivotItemInfo::collapsed},
    {Flag{2}, &PivotItemInfo::calculated},
    {Flag{3}, &PivotItemInfo::missing},
};
inline constexpr u32 kOwned = MaskOf(kFlags) | kHasName.Mask();

// The types of items and lines. Each summary of a subtotal has its own.
inline constexpr u32 kData = 0;
inline constexpr u32 kAutomaticSubtotal = 1;
inline constexpr u32 kFirstSummary = 2;
inline constexpr u32 kGrandTotal = 13;
inline constexpr u32 kBlank = 14;

}  // namespace sx_item

/// BrtBeginSXLI
inline constexpr size_t kPivotLineSize = 12;

/// BrtBeginSXPI
namespace sx_page {

inline constexpr size_t kSize = 13;
inline constexpr u32 kLastItem = 0x100000;
inline constexpr u32 kAllItems = 0x1000FE;

}  // namespace sx_page

/// BrtBeginSXDI
namespace sx_data {

inline constexpr size_t kSize = 25;

inline constexpr Flag kHasName{0};
inline constexpr u32 kOwnedNameFlags = kHasName.Mask();

inline constexpr auto kShowAs = MakeMapping<u32, PivotShowAs>({
    {0, PivotShowAs::Value},
    {1, PivotShowAs::Difference},
    {2, PivotShowAs::PercentOfBase},
    {3, PivotShowAs::PercentDifference},
    {4, PivotShowAs::RunningTotal},
    {5, PivotShowAs::PercentOfRow},
    {6, PivotShowAs::PercentOfColumn},
    {7, PivotShowAs::PercentOfTotal},
    {8, PivotShowAs::Index},
    {9, PivotShowAs::PercentOfParent},
    {10, PivotShowAs::PercentOfParentRow},
    {11, PivotShowAs::PercentOfParentColumn},
    {12, PivotShowAs::PercentOfRunningTotal},
    {13, PivotShowAs::RankAscending},
    {14, PivotShowAs::RankDescending},
});

inline constexpr auto kRelativeBaseItems = MakeMapping<i32, PivotBaseItem>({
    {0x1000FC, PivotBaseItem::Previous},
    {0x1000FD, PivotBaseItem::Next},
});

/// BrtSXDI14, which alone can hold the later ways to show data.
inline constexpr size_t kExtensionSize = 13;
inline constexpr u32 kFirstExtendedShowAs = 9;
/// What follows the way to show data in an extension that says nothing else.
inline constexpr std::array<u8, 5> kPlainExtension = {0xFF, 0xFF, 0xFF, 0xFF, 0};

/// BrtSuiteDataField
inline constexpr Flag kDistinctCount{0};

}  // namespace sx_data

/// BrtBeginSXCrtFormat
namespace sx_chart_format {

inline constexpr size_t kSize = 12;
inline constexpr Flag kSeries{0};

}  // namespace sx_chart_format

/// BrtBeginSXCondFmt
inline constexpr size_t kPivotConditionalFormatSize = 12;

/// A record of later versions at the end of a table, which no published description names, and
/// the end of its block.
inline constexpr auto kLaterViewRecord = static_cast<RecordType>(5000);
inline constexpr auto kEndLaterViewRecord = static_cast<RecordType>(5001);

/// BrtBeginSXFormat
namespace sx_format {

inline constexpr size_t kSize = 6;
inline constexpr BitField kAction{0, 8};

}  // namespace sx_format

}  // namespace xlsb
