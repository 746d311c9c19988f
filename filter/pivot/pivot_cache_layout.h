// The records of a pivot cache definition, as its reader and its writer share them.
#pragma once

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/record_types.h"
#include "platform/mapping.h"
#include "sdk/pivot_caches.h"

namespace xlsb {

/// BrtBeginPivotCacheDef
namespace cache_def {

/// A save writes it only with a records part.
inline constexpr Flag kSaveData{0};
// Bits 1 to 6 of the options byte. Bit 0 is kept out of the table because its value does not come
// from a member alone.
inline constexpr FlagMember<PivotCache> kFlags[] = {
    {Flag{1}, &PivotCache::invalid},         {Flag{2}, &PivotCache::refreshOnLoad},
    {Flag{3}, &PivotCache::optimizeMemory},  {Flag{4}, &PivotCache::enableRefresh},
    {Flag{5}, &PivotCache::backgroundQuery}, {Flag{6}, &PivotCache::upgradeOnRefresh},
};

// Bits 0 to 6, or 0x7F, which leaves bit 7 as the only one without a meaning here.
inline constexpr u32 kOwnedOptions = kSaveData.Mask() | MaskOf(kFlags);

// The reader leaves missingItemsLimit unset for this value instead of storing it as a count.
inline constexpr u32 kNoLimit = 0xFFFFFFFF;
// These two bits are in a second byte, apart from the options, and tell which strings the record
// has.
inline constexpr Flag kHasRefreshedBy{0};
inline constexpr Flag kHasRecordsId{1};
inline constexpr u32 kOwnedStrings = kHasRefreshedBy.Mask() | kHasRecordsId.Mask();

}  // namespace cache_def

/// BrtBeginPCDField
namespace cache_field {

// The reader ignores this bit when kHasFormula is set too, since a calculated field has no column
// in the source.
inline constexpr Flag kInSource{2};
inline constexpr Flag kHasCaption{3};
inline constexpr Flag kHasFormula{8};
// Bits 2, 3 and 8, or 0x10C. The other bits of the word are known only from flagsAsRead.
inline constexpr u32 kOwned = kInSource.Mask() | kHasCaption.Mask() | kHasFormula.Mask();

}  // namespace cache_field

/// BrtBeginPCDFAtbl and the items in it.
namespace cache_items {

using Types = PivotValueTypes;

// Two doubles follow the item count only when this is set.
inline constexpr Flag kHasBounds{8};
inline constexpr FlagMember<Types> kTypeFlags[] = {
    {Flag{0}, &Types::hasTextLike}, {Flag{1}, &Types::hasNonDates},
    {Flag{2}, &Types::hasDates},    {Flag{3}, &Types::hasText},
    {Flag{4}, &Types::hasBlanks},   {Flag{5}, &Types::mixed},
    {Flag{6}, &Types::hasNumbers},  {Flag{7}, &Types::numbersAreIntegers},
    {Flag{9}, &Types::hasLongText},
};
// Bits 0 to 9 without a gap, or 0x3FF, because kHasBounds fills the place that the table leaves at
// bit 8.
inline constexpr u32 kOwnedTypeFlags = MaskOf(kTypeFlags) | kHasBounds.Mask();

// Bit 0 is stored the other way round: when it is set, the item is not used.
inline constexpr FlagMember<PivotSharedItem> kAttributes[] = {
    {Flag{0}, &PivotSharedItem::used, kInverted},
    {Flag{1}, &PivotSharedItem::calculated},
};

/// The values that BrtBeginPCDIRun can hold.
inline constexpr auto kRunTypes = MakeMapping<u16, RecordType>({
    {1, BrtPCDINumber},
    {2, BrtPCDIString},
    {16, BrtPCDIError},
    {32, BrtPCDIDatetime},
});

}  // namespace cache_items

/// BrtBeginPCDFGRange
namespace range_group {

// The reader keeps the default of PivotRangeGroupProps for a number above 7.
inline constexpr auto kGroupBy = MakeMapping<u8, PivotGroupBy>({
    {0, PivotGroupBy::Range},
    {1, PivotGroupBy::Seconds},
    {2, PivotGroupBy::Minutes},
    {3, PivotGroupBy::Hours},
    {4, PivotGroupBy::Days},
    {5, PivotGroupBy::Months},
    {6, PivotGroupBy::Quarters},
    {7, PivotGroupBy::Years},
});

// Owned, though the reader does not decode it into a member.
inline constexpr Flag kOfDates{2};
inline constexpr FlagMember<PivotRangeGroupProps> kFlags[] = {
    {Flag{0}, &PivotRangeGroupProps::automaticStart},
    {Flag{1}, &PivotRangeGroupProps::automaticEnd},
};
inline constexpr u32 kOwned = MaskOf(kFlags) | kOfDates.Mask();

}  // namespace range_group

/// BrtBeginPName and BrtBeginPNPair
namespace pname {

// Lies past any real count of fields, so a formula reference that still has it at the end of
// reading becomes an error token.
inline constexpr u32 kNoField = 0xFFFFFFFF;

// Both flags belong to the pair, so a name without a pair keeps the defaults.
inline constexpr FlagMember<PivotReferenceToken> kPairFlags[] = {
    {Flag{0}, &PivotReferenceToken::byPosition},
    {Flag{1}, &PivotReferenceToken::relative},
};

}  // namespace pname

/// BrtBeginPCDSource and the references in it.
namespace cache_source {

// The numbers are those of the file and must not be changed or reordered.
enum class Type : u32 { Worksheet = 0, Connection = 1, Consolidation = 2, Scenario = 3 };

inline constexpr Flag kAutomaticPage{0};

inline constexpr Flag kIsName{0};
inline constexpr u32 kOwnedReferenceFlags = kIsName.Mask();

inline constexpr Flag kHasRelationshipId{0};
inline constexpr Flag kHasSheet{1};
// One bit for each optional string, 0x3 together.
inline constexpr u32 kOwnedStringFlags = kHasRelationshipId.Mask() | kHasSheet.Mask();

}  // namespace cache_source

}  // namespace xlsb
