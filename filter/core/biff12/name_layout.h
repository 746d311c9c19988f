// BrtName.
#pragma once

#include "platform/bits.h"

namespace xlsb::name_record {

inline constexpr Flag kHidden{0};
inline constexpr Flag kFunction{1};
inline constexpr Flag kVisualBasic{2};
inline constexpr Flag kMacro{3};
inline constexpr Flag kMayYieldArray{4};
inline constexpr Flag kBuiltin{5};
inline constexpr BitField kFunctionGroup{6, 9};
inline constexpr Flag kFuture{17};

/// The bits that members of a name stand for; a save gives back the rest as read.
inline constexpr u32 kOwned =
    kHidden.Mask() | kMacro.Mask() | kMayYieldArray.Mask() | kBuiltin.Mask() | kFuture.Mask();
/// Those that only a macro's members stand for.
inline constexpr u32 kOwnedOfMacro =
    kOwned | kFunction.Mask() | kVisualBasic.Mask() | kFunctionGroup.Mask();

inline constexpr u16 kUserDefinedGroup = 14;
inline constexpr u16 kLastGroup = 17;

/// The sheet index of a name of the whole book.
inline constexpr i32 kNoSheetIndex = -1;

}  // namespace xlsb::name_record
