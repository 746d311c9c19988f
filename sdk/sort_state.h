// How a range was last sorted. The cells already stand in that order.
#pragma once

#include <optional>
#include <variant>

#include "sdk/format.h"
#include "sdk/icons.h"
#include "sdk/range.h"
#include "sdk/service.h"

/// The cells' values, or the fill, the font colour or the icon that is brought to one end.
using SortKey = std::variant<std::monostate, XlsbFill, XlsbColor, Icon>;

struct SortCondition {
  CellRange range;
  SortKey key;
  bool descending = false;

  /// The values in the user's own order, with commas between them. None where there is no list,
  /// which a file tells apart from an empty one.
  std::optional<WStr> customList;

  /// Of a condition from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};
  /// The words that a key of its kind leaves unused, as a file had them: the format's beside the
  /// values' own order, and the icon's beside any key but an icon. Zeros in one made in the host.
  u32 unusedFormatAsRead = 0;
  u32 unusedIconAsRead = 0;
};

struct SortState {
  /// Its first row may follow its last, where a table has no data rows to sort.
  CellRange range;

  /// The first row of the range stays in place.
  bool hasHeaderRow = false;

  /// Columns change places, not rows.
  bool byColumns = false;
  bool caseSensitive = false;

  /// By the second order of the language, such as that of strokes.
  bool alternativeMethod = false;

  /// Of a sort from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};

  std::vector<SortCondition> conditions;
};

/// The sort of a range that is neither an autofilter's nor a table's.
class ISheetSort : public Service<SheetService::SortState> {
 public:
  virtual const std::optional<SortState>& Sort() const = 0;
  virtual void SetSort(SortState sort) = 0;
};
