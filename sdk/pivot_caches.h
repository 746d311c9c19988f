// Pivot caches: the copies of source data that pivot tables and slicers are built on.
#pragma once

#include <array>

#include "sdk/pivot_source.h"
#include "sdk/pivot_types.h"
#include "sdk/pivot_value.h"
#include "sdk/service.h"

/// A value that a field holds once, however many rows have it.
struct PivotSharedItem {
  PivotValue value;

  /// False when no row has it any more.
  bool used = true;
  bool calculated = false;
};

struct PivotSharedItemsInfo {
  /// Numbers, or the serial numbers of dates.
  struct Bounds {
    double minimum = 0;
    double maximum = 0;
  };

  PivotValueTypes types;
  std::optional<Bounds> bounds;

  /// The flags of the types as the file had them, with what no member says. None for a field made
  /// here.
  std::optional<u16> flagsAsRead;
};

enum class PivotGroupBy : u32 {
  Days = 1,
  Hours = 2,
  Minutes = 4,
  Months = 8,
  Quarters = 16,
  Range = 32,
  Seconds = 64,
  Years = 128,
};

struct PivotRangeGroupProps {
  PivotGroupBy groupBy = PivotGroupBy::Range;
  bool automaticStart = true;
  bool automaticEnd = true;
  double start = 0;
  double end = 0;
  double interval = 1;

  /// The flags of the range as the file had them. None for a group made here.
  std::optional<u8> flagsAsRead;
};

/// For each item of the base field, the index of its group.
using PivotDiscreteGroups = std::vector<u32>;

struct PivotGrouping {
  /// The field whose items are grouped, which may be the field itself.
  i32 baseField = kNoPivotField;
  std::variant<PivotRangeGroupProps, PivotDiscreteGroups> rule;

  /// One for each group.
  std::vector<PivotValue> items;
};

struct PivotCacheField {
  WStr name;

  /// What the field is shown as, where it has a name of its own beside that of the source.
  WStr caption;
  WStr numberFormat;

  /// A column of the source, for which each row has a value. Other fields are derived.
  bool inSource = true;
  PivotSharedItemsInfo info;

  /// When there are any, the rows hold indexes into them instead of values.
  std::vector<PivotSharedItem> sharedItems;

  /// The field that groups this one.
  i32 parentField = kNoPivotField;
  std::optional<PivotGrouping> grouping;

  /// Of a calculated field.
  std::optional<PivotFormula> formula;

  /// The field's flags as the file had them, with what no member above says. None for a field
  /// made here.
  std::optional<u16> flagsAsRead;

  /// What the file says of the field after its number format, which only some sources fill, as it
  /// had it.
  std::array<u8, 14> detailsAsRead{};
};

struct PivotCalculatedItem {
  PivotFormula formula;

  /// Where the formula holds, in items of the cache.
  std::vector<XlsbPivotAreaReference> references;
};

struct PivotItemIndex {
  u32 index = 0;

  bool operator==(const PivotItemIndex&) const = default;
};

using PivotRecordValue = std::variant<PivotItemIndex, PivotValue>;

/// One value for each field that is in the source.
using PivotRow = std::vector<PivotRecordValue>;

/// The rows of a cache, in each of the forms in which the host may have them.
struct PivotRecords {
  /// The id by which the opened file's workbook part knows the cache, for IPivotCacheRecords; empty
  /// when that file has no records for it.
  WStr relationshipId;

  /// The rows are still only in that file, so the cache cannot be saved with its data.
  bool pending = false;

  /// The records part as that file had it.
  std::optional<Bytes> keptPart;

  std::vector<PivotRow> rows;
};

struct PivotCache {
  /// What the file's pivot tables, and its slicers, knew the cache by; a save keeps each id that no
  /// other cache has. None, and 0, for a cache made here.
  std::optional<u32> id;
  u32 slicerId = 0;

  /// Names the cache to programs that merge the changes of several authors.
  std::optional<GUID> uid;

  PivotVersions versions;
  PivotSource source;

  /// Whether the rows are saved with the book.
  bool saveData = true;
  bool invalid = false;
  bool refreshOnLoad = false;
  bool optimizeMemory = false;
  bool enableRefresh = true;
  bool backgroundQuery = false;
  bool upgradeOnRefresh = false;

  /// How many items that are no longer used a field keeps; none leaves it to the application.
  std::optional<u32> missingItemsLimit;

  /// A serial date.
  double refreshDate = 0;
  WStr refreshedBy;

  /// At the last refresh, whether or not the rows are at hand.
  u32 recordCount = 0;

  /// The two bytes of flags of the definition, the options and the strings that follow, as the file
  /// had them, with what no member says. None for a cache made here.
  std::optional<std::array<u8, 2>> flagsAsRead;

  /// The flags of the definition's extension, as the file had them.
  u8 extensionFlagsAsRead = 0;

  std::vector<PivotCacheField> fields;
  std::vector<PivotCalculatedItem> calculatedItems;
  PivotRecords records;

  /// The fields that a row has values for.
  std::vector<const PivotCacheField*> SourceFields() const {
    std::vector<const PivotCacheField*> result;
    for (const auto& field : fields) {
      if (field.inSource) result.push_back(&field);
    }
    return result;
  }
};

class IPivotCaches : public Service<BookService::PivotCaches> {
 public:
  /// Returns the cache's index, which tables and slicers know it by.
  virtual u32 Add(PivotCache cache) = 0;

  /// Valid until one is added.
  virtual std::span<const PivotCache> All() const = 0;
};
