// The flags and field orders of the records that say how a sheet is printed.
#pragma once

#include "filter/core/biff12/flag_members.h"
#include "sdk/page_setup.h"

namespace xlsb {

// The order of this list is the order of the fields, so an entry cannot be moved without changing
// which margin a value lands in.
inline constexpr double PageMargins::*kMarginFields[] = {
    &PageMargins::left,   &PageMargins::right,  &PageMargins::top,
    &PageMargins::bottom, &PageMargins::header, &PageMargins::footer,
};

namespace print_options {

inline constexpr FlagMember<PrintOptions> kFlags[] = {
    {Flag{0}, &PrintOptions::centreHorizontally},
    {Flag{1}, &PrintOptions::centreVertically},
    {Flag{2}, &PrintOptions::headings},
    {Flag{3}, &PrintOptions::gridlines},
};
// Stands outside the table, so a loop over kFlags does not touch it and its users must handle it
// themselves.
inline constexpr Flag kGridlinesSet{4};

}  // namespace print_options

namespace page_setup {

inline constexpr size_t kMinSize = 34;
inline constexpr u32 kLastPaperSize = 0x7FFF;

// The inverted members are true when their bit is clear: bit 1 set means portrait is false. Bits 2
// and 6 have no name here, so kModelFlags comes to 0x7BB.
inline constexpr FlagMember<PageSetupBlock> kFlags[] = {
    {Flag{0}, &PageSetupBlock::downThenOver, kInverted},
    {Flag{1}, &PageSetupBlock::portrait, kInverted},
    {Flag{3}, &PageSetupBlock::blackAndWhite},
    {Flag{4}, &PageSetupBlock::draft},
};
inline constexpr Flag kPrintComments{5};
inline constexpr Flag kUseFirstPageNumber{7};
inline constexpr Flag kCommentsAtEnd{8};
// Two bits wide, at 9 and 10, so it holds 0 to 3.
inline constexpr BitField kErrors{9, 2};

/// Those that the model stands for.
inline constexpr u32 kModelFlags = MaskOf(kFlags) | kPrintComments.Mask() |
                                   kUseFirstPageNumber.Mask() | kCommentsAtEnd.Mask() |
                                   kErrors.Mask();

}  // namespace page_setup

namespace chart_page_setup {

inline constexpr size_t kMinSize = 20;

// Not interchangeable with the table in page_setup: portrait is bit 0 here and bit 1 there, and
// bit 4, which is draft there, is kUseFirstPageNumber here.
inline constexpr FlagMember<PageSetupBlock> kFlags[] = {
    {Flag{0}, &PageSetupBlock::portrait, kInverted},
    {Flag{2}, &PageSetupBlock::blackAndWhite},
    {Flag{5}, &PageSetupBlock::draft},
};
inline constexpr Flag kUseFirstPageNumber{4};

}  // namespace chart_page_setup

namespace header_footer {

inline constexpr FlagMember<HeadersAndFooters> kFlags[] = {
    {Flag{0}, &HeadersAndFooters::differentOddAndEven},
    {Flag{1}, &HeadersAndFooters::differentFirstPage},
    {Flag{2}, &HeadersAndFooters::scaleWithDocument},
    {Flag{3}, &HeadersAndFooters::alignWithMargins},
};

// Odd, even, first: the pages are told apart by their place in this list alone.
inline constexpr HeaderAndFooter HeadersAndFooters::*kPages[] = {
    &HeadersAndFooters::oddPages, &HeadersAndFooters::evenPages, &HeadersAndFooters::firstPage};

}  // namespace header_footer

}  // namespace xlsb
