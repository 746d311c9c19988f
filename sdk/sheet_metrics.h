// Where a sheet's cells lie, as they are laid out at 96 dots per inch: every row and column is a
// whole number of pixels, and one that is hidden takes no room.
#pragma once

#include "platform/types.h"
#include "sdk/host_api.h"

inline constexpr i64 kEmuPerTwip = 635;
inline constexpr i64 kEmuPerPixel = 9525;
inline constexpr i64 kEmuPerPoint = 12700;
inline constexpr i64 kTwipsPerPixel = kEmuPerPixel / kEmuPerTwip;

/// The largest coordinate of a drawing, in EMU. Sums of a few such lengths cannot overflow.
inline constexpr i64 kMaxCoordinate = 27273042316900;

/// A place along an axis: a row or a column, and the distance from its start in EMU.
struct CellOffset {
  i32 index = 0;
  i64 offset = 0;

  friend auto operator<=>(const CellOffset&, const CellOffset&) = default;
};

/// The rows or the columns. Lengths are in EMU, an index beyond the grid counts as the nearest one
/// on it, and no operation walks along the axis.
class IAxisMetrics : public Interface {
 public:
  /// The height of a row or the width of a column.
  virtual i64 Size(i32 index) const = 0;

  /// The distance from the sheet's edge to the start of a row or column.
  virtual i64 Start(i32 index) const = 0;

  /// The row or column that holds a position; a boundary belongs to the one that it starts. A
  /// position beyond either end of the grid gives the one at that end, and an offset outside it.
  virtual CellOffset Locate(i64 position) const = 0;
};

/// Made by core_entry::kMeasureSheet (sdk/host_modules.h).
class ISheetMetrics : public Interface {
 public:
  virtual const IAxisMetrics& Rows() const = 0;
  virtual const IAxisMetrics& Columns() const = 0;
};
