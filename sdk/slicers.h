// Slicers: the filter buttons over a pivot table or a table. A slicer cache, which belongs to the
// book, holds the state of the filter; a slicer, which belongs to a sheet, shows a cache. The
// slicer's frame is a shape of the sheet's drawing that carries the slicer's name.
#pragma once

#include <optional>
#include <variant>

#include "platform/guid.h"
#include "sdk/service.h"

enum class SlicerSortOrder : u32 { Natural = 1, Ascending = 2, Descending = 3 };

/// How the items are shown that other filters leave without data.
enum class SlicerCrossFilter : u32 {
  None = 1,
  ItemsWithDataFirst = 2,
  ItemsWithoutDataInPlace = 3,
  HideItemsWithoutData = 4,
};

struct SlicerItem {
  /// Among the shared items of the pivot cache's field.
  u32 index = 0;
  bool selected = false;
  bool hasNoData = false;
  /// Of an item from a file; its other bits are saved as they were.
  std::optional<u8> flagsAsRead{};
};

struct PivotSlicerSource {
  /// See IPivotCaches.
  u32 cacheIndex = 0;
  bool showMissingItems = true;
  std::vector<SlicerItem> items;
};

struct TableSlicerSource {
  u32 tableId = 0;
  u32 columnId = 0;
};

struct SlicedPivotTable {
  u32 sheetTabId = 0;
  WStr name;
};

struct SlicerCache {
  WStr name;

  /// Names the cache to programs that merge the changes of several authors.
  std::optional<GUID> uid;

  /// The name of the field or column.
  WStr sourceName;

  std::variant<std::monostate, PivotSlicerSource, TableSlicerSource> source;
  std::vector<SlicedPivotTable> pivotTables;
  SlicerSortOrder sortOrder = SlicerSortOrder::Ascending;
  bool sortByCustomLists = true;
  SlicerCrossFilter crossFilter = SlicerCrossFilter::ItemsWithDataFirst;
  /// Of a cache from a file: the byte of its settings, whose other bits are saved as they were.
  std::optional<u8> settingsAsRead{};
};

class ISlicerCaches : public Service<BookService::SlicerCaches> {
 public:
  /// False, and nothing is added, when the name is another cache's.
  virtual bool Add(SlicerCache cache) = 0;

  /// In the order of adding; valid until one is added.
  virtual std::span<const SlicerCache> All() const = 0;

  /// Without regard to case; null when there is none.
  virtual const SlicerCache* Find(WStrView name) const = 0;
};

struct Slicer {
  WStr name;

  /// Names the slicer to programs that merge the changes of several authors.
  std::optional<GUID> uid;
  WStr cacheName;
  WStr caption;
  /// The file gave the caption as empty rather than leaving it to the name; saved as read while it
  /// stays empty.
  bool emptyCaptionAsRead = false;
  bool showCaption = true;
  bool lockedPosition = false;
  u32 firstVisibleItem = 0;
  u32 columnCount = 1;
  u32 level = 0;

  /// In EMU; -1 leaves it to the application.
  i32 rowHeight = -1;

  /// Empty for none.
  WStr styleName;

  /// Of a slicer from a file; its other bits are saved as they were.
  std::optional<u8> flagsAsRead{};
};

class ISlicers : public Service<SheetService::Slicers> {
 public:
  /// False, and nothing is added, when the name is that of another slicer of the sheet.
  virtual bool Add(Slicer slicer) = 0;

  /// In the order of adding; valid until one is added.
  virtual std::span<const Slicer> All() const = 0;

  /// Without regard to case; null when there is none.
  virtual const Slicer* Find(WStrView name) const = 0;
};
