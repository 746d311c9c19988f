// The records of an external-link part.
#pragma once

#include "platform/bits.h"

namespace xlsb::external_link {

/// Of BrtBeginSupBook.
enum class Type : u16 { Workbook = 0, Dde = 1, Ole = 2 };

// Of BrtSupNameBits.
inline constexpr Flag kBuiltin{0};
inline constexpr Flag kAdvise{1};
inline constexpr Flag kPicture{2};
inline constexpr Flag kOleLink{4};
/// What a save writes anew; the others stay as the file had them.
inline constexpr u32 kOwnedNameFlags =
    kBuiltin.Mask() | kAdvise.Mask() | kPicture.Mask() | kOleLink.Mask();

/// Of BrtExternTableStart.
inline constexpr Flag kRefreshError{0};

/// BrtSupBookRelationship holds a relationship's id after these, as the files of later versions
/// show it.
inline constexpr size_t kBytesBeforeRelationshipId = 8;

}  // namespace xlsb::external_link
