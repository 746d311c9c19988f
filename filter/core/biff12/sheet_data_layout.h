// The flags and sizes of the records of rows, columns, cells and strings.
#pragma once

#include "platform/bits.h"

namespace xlsb {

namespace row_header {
inline constexpr size_t kSize = 17;
inline constexpr Flag kThickTop{0};
inline constexpr Flag kThickBottom{1};
inline constexpr BitField kOutlineLevel{8, 3};
inline constexpr Flag kCollapsed{11};
inline constexpr Flag kHidden{12};
inline constexpr Flag kCustomHeight{13};
inline constexpr Flag kHasFormat{14};
inline constexpr u32 kOwned = kThickTop.Mask() | kThickBottom.Mask() | kOutlineLevel.Mask() |
                              kCollapsed.Mask() | kHidden.Mask() | kCustomHeight.Mask() |
                              kHasFormat.Mask();
/// The byte after the flags word, which holds whether phonetic text is shown, sits above it.
inline constexpr BitField kFlagWord{0, 16};
inline constexpr BitField kFlagByte{16, 8};

/// No column span crosses a multiple of this.
inline constexpr i32 kSpanBlock = 1024;
}  // namespace row_header

namespace column_info {
inline constexpr size_t kSize = 18;
inline constexpr Flag kHidden{0};
inline constexpr Flag kUserSet{1};
inline constexpr Flag kBestFit{2};
inline constexpr BitField kOutlineLevel{8, 3};
inline constexpr Flag kCollapsed{12};
inline constexpr u32 kOwned =
    kHidden.Mask() | kUserSet.Mask() | kBestFit.Mask() | kOutlineLevel.Mask() | kCollapsed.Mask();
}  // namespace column_info

namespace format_info {
inline constexpr size_t kSize = 12;
inline constexpr u32 kNoColumnWidth = 0xFFFFFFFF;
inline constexpr Flag kCustomHeight{0};
inline constexpr Flag kHidden{1};
inline constexpr Flag kThickTop{2};
inline constexpr Flag kThickBottom{3};
inline constexpr u32 kOwned =
    kCustomHeight.Mask() | kHidden.Mask() | kThickTop.Mask() | kThickBottom.Mask();
}  // namespace format_info

namespace sheet_calc {
inline constexpr Flag kFullCalcOnLoad{0};
}  // namespace sheet_calc

namespace cell_record {
inline constexpr BitField kXfIndex{0, 24};
/// Whether phonetic text shows, and bits that mean nothing; none are the model's.
inline constexpr BitField kFlagsByte{24, 8};

/// Of a formula cell's flags, and of an array formula's.
inline constexpr Flag kAlwaysCalculate{1};
inline constexpr Flag kArrayAlwaysCalculate{0};
}  // namespace cell_record

namespace rich_string {
inline constexpr Flag kHasRuns{0};
/// Phonetic data follows the runs; a writer that writes none clears it.
inline constexpr Flag kHasPhonetic{1};
/// The bits that a writer sets from the string; the rest are kept as read.
inline constexpr u32 kOwned = kHasRuns.Mask() | kHasPhonetic.Mask();
inline constexpr size_t kRunSize = 4;
inline constexpr u32 kMaxRuns = 32767;
}  // namespace rich_string

}  // namespace xlsb
