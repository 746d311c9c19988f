// The flags of a sheet's properties, views and custom views.
#pragma once

#include "filter/core/biff12/flag_members.h"
#include "sdk/custom_sheet_views.h"
#include "sdk/sheet_properties.h"

namespace xlsb {

namespace ws_prop {

inline constexpr size_t kMinSize = 19;

/// The flags are a word and a byte, taken here as one number.
inline constexpr BitField kFlagWord{0, 16};
// Bit 16 of the joined number is bit 0 of this byte. With only showPageBreaks and filterMode set,
// the number is 0x10001, which splits into the word 0x0001 and the byte 0x01.
inline constexpr BitField kFlagByte{16, 8};

inline constexpr FlagMember<SheetProperties> kFlags[] = {
    {Flag{0}, &SheetProperties::showPageBreaks},
    {Flag{5}, &SheetProperties::applyStyles},
    {Flag{6}, &SheetProperties::summaryRowsBelow},
    {Flag{7}, &SheetProperties::summaryColumnsRight},
    {Flag{10}, &SheetProperties::showOutlineSymbols},
    {Flag{12}, &SheetProperties::syncHorizontal},
    {Flag{13}, &SheetProperties::syncVertical},
    {Flag{14}, &SheetProperties::transitionEvaluation},
    {Flag{15}, &SheetProperties::transitionEntry},
    // In the byte after the first two.
    {Flag{16}, &SheetProperties::filterMode},
};
// This flag and the two below have no entry in the table above, so code that goes through the
// table alone misses them. Bits 1, 2, 4, 9, 11 and 18 to 23 have no name here.
inline constexpr Flag kPublish{3};
inline constexpr Flag kFitToPages{8};
// Lies in the separate byte, as its bit 1.
inline constexpr Flag kEvaluateConditionalFormats{17};

}  // namespace ws_prop

namespace ws_view {

inline constexpr size_t kSize = 30;

// The entries are not in the order of their bits, which does no harm, as each carries its own. The
// inverted one is set in the file when white space is not shown.
inline constexpr FlagMember<SheetView> kFlags[] = {
    {Flag{0}, &SheetView::windowProtected},    {Flag{5}, &SheetView::rightToLeft},
    {Flag{1}, &SheetView::showFormulas},       {Flag{2}, &SheetView::showGridlines},
    {Flag{3}, &SheetView::showHeadings},       {Flag{4}, &SheetView::showZeros},
    {Flag{6}, &SheetView::tabSelected},        {Flag{7}, &SheetView::showRuler},
    {Flag{8}, &SheetView::showOutlineSymbols}, {Flag{10}, &SheetView::showWhiteSpace, kInverted},
};
inline constexpr Flag kDefaultGridColor{9};
// Comes to 0x7FF, bits 0 to 10. The default colour's flag is added by hand because it is not in
// the table.
inline constexpr u32 kOwnedFlags = MaskOf(kFlags) | kDefaultGridColor.Mask();

/// The word of the grid's colour.
inline constexpr BitField kGridColorIndex{0, 8};
// Together with the index this covers all 32 bits, so the word can be put back whole when only the
// index changes.
inline constexpr BitField kAfterGridColor{8, 24};

/// Stands for the full size.
inline constexpr u16 kDefaultZoom = 0;

}  // namespace ws_view

namespace pane {

inline constexpr size_t kSize = 29;

inline constexpr Flag kFrozen{0};
inline constexpr Flag kFrozenWithoutSplit{1};
// Comes to 3; the other bits of the flags are not covered.
inline constexpr u32 kOwnedFlags = kFrozen.Mask() | kFrozenWithoutSplit.Mask();

}  // namespace pane

namespace user_view {

inline constexpr size_t kSize = 48;

/// The word of the zoom.
inline constexpr BitField kZoom{0, 16};
// The other half of the zoom's word, named so that it can be kept when the zoom is replaced.
inline constexpr BitField kAfterZoom{16, 16};

// All of these lie in one word.
inline constexpr FlagMember<CustomSheetView> kFlags[] = {
    {Flag{0}, &CustomSheetView::showPageBreaks}, {Flag{11}, &CustomSheetView::hasPrintArea},
    {Flag{13}, &CustomSheetView::filterMode},    {Flag{14}, &CustomSheetView::showAutoFilter},
    {Flag{19}, &CustomSheetView::hasHiddenRows}, {Flag{21}, &CustomSheetView::hasHiddenColumns},
    {Flag{25}, &CustomSheetView::filterUnique},
};
// From the same word as the flags above, but for members of SheetView. The positions differ from
// those in ws_view: showZeros is bit 5 here and bit 4 there, so neither table can stand in for the
// other.
inline constexpr FlagMember<SheetView> kDisplayFlags[] = {
    {Flag{1}, &SheetView::showFormulas}, {Flag{2}, &SheetView::showGridlines},
    {Flag{3}, &SheetView::showHeadings}, {Flag{4}, &SheetView::showOutlineSymbols},
    {Flag{5}, &SheetView::showZeros},    {Flag{29}, &SheetView::showRuler},
};
inline constexpr FlagMember<PrintOptions> kPrintFlags[] = {
    {Flag{6}, &PrintOptions::centreHorizontally},
    {Flag{7}, &PrintOptions::centreVertically},
    {Flag{8}, &PrintOptions::headings},
    {Flag{9}, &PrintOptions::gridlines},
};
inline constexpr Flag kFitToPages{10};
// Bits 22 and 23 as one number from 0 to 3; a value of 2 sets 0x800000.
inline constexpr BitField kVisibility{22, 2};
// This and the next are separate bits, so a word can have both set.
inline constexpr Flag kPageBreakPreview{26};
inline constexpr Flag kPageLayout{27};

}  // namespace user_view

}  // namespace xlsb
