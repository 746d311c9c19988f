// The records of slicers and slicer caches, as their readers and their writers share them.
#pragma once

#include "filter/core/biff12/flag_members.h"
#include "platform/mapping.h"
#include "sdk/slicers.h"

namespace xlsb {

/// BrtBeginSlicerCacheNative and BrtBeginTableSlicerCache
namespace slicer_source {

inline constexpr BitField kSortOrder{0, 2};
inline constexpr BitField kCrossFilter{2, 2};
inline constexpr Flag kSortByCustomLists{4};
inline constexpr Flag kShowMissingItems{5};
/// The bits of the settings that a cache of either source holds.
inline constexpr u32 kOwnedSettings =
    kSortOrder.Mask() | kCrossFilter.Mask() | kSortByCustomLists.Mask();

inline constexpr auto kSortOrders = MakeMapping<u32, SlicerSortOrder>({
    {1, SlicerSortOrder::Ascending},
    {2, SlicerSortOrder::Descending},
    {0, SlicerSortOrder::Natural},
});

/// Hiding takes a record of its own besides.
inline constexpr auto kCrossFilters = MakeMapping<u32, SlicerCrossFilter>({
    {0, SlicerCrossFilter::None},
    {1, SlicerCrossFilter::ItemsWithDataFirst},
    {2, SlicerCrossFilter::ItemsWithoutDataInPlace},
    {1, SlicerCrossFilter::HideItemsWithoutData},
});

/// BrtSlicerCacheHideItemsWithNoData
inline constexpr Flag kHideItems{0};

/// BrtSlicerCacheNativeItem
inline constexpr size_t kItemSize = 5;
inline constexpr FlagMember<SlicerItem> kItemFlags[] = {
    {Flag{0}, &SlicerItem::selected},
    {Flag{1}, &SlicerItem::hasNoData},
};
inline constexpr u32 kOwnedItemFlags = MaskOf(kItemFlags);

}  // namespace slicer_source

/// BrtBeginSlicer
namespace slicer_view {

inline constexpr Flag kHasCaption{1};
inline constexpr Flag kHasStyle{2};
inline constexpr FlagMember<Slicer> kFlags[] = {
    {Flag{0}, &Slicer::showCaption},
    {Flag{3}, &Slicer::lockedPosition},
};
inline constexpr u32 kOwned = MaskOf(kFlags) | kHasCaption.Mask() | kHasStyle.Mask();

}  // namespace slicer_view

}  // namespace xlsb
