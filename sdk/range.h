// Places on the grid. Rows and columns count from 0, and a range includes both its ends.
#pragma once

#include <compare>

#include "platform/types.h"

inline constexpr i32 kRowCount = 0x100000;
inline constexpr i32 kColumnCount = 0x4000;
inline constexpr i32 kLastRow = kRowCount - 1;
inline constexpr i32 kLastColumn = kColumnCount - 1;

struct CellAddress {
  i32 row = 0;
  i32 column = 0;

  constexpr bool IsOnGrid() const {
    return row >= 0 && row <= kLastRow && column >= 0 && column <= kLastColumn;
  }

  friend auto operator<=>(const CellAddress&, const CellAddress&) = default;
};

struct CellRange {
  i32 firstRow = 0;
  i32 lastRow = 0;
  i32 firstColumn = 0;
  i32 lastColumn = 0;

  static constexpr CellRange Of(CellAddress cell) {
    return {cell.row, cell.row, cell.column, cell.column};
  }

  constexpr CellAddress TopLeft() const { return {firstRow, firstColumn}; }
  constexpr CellAddress BottomRight() const { return {lastRow, lastColumn}; }

  /// On the grid and not reversed. Only such a range has a height and a width.
  bool operator==(const CellRange&) const = default;

  constexpr bool IsValid() const {
    return TopLeft().IsOnGrid() && BottomRight().IsOnGrid() && firstRow <= lastRow &&
           firstColumn <= lastColumn;
  }

  constexpr i32 Height() const { return lastRow - firstRow + 1; }
  constexpr i32 Width() const { return lastColumn - firstColumn + 1; }

  constexpr bool Contains(CellAddress cell) const {
    return cell.row >= firstRow && cell.row <= lastRow && cell.column >= firstColumn &&
           cell.column <= lastColumn;
  }

  friend auto operator<=>(const CellRange&, const CellRange&) = default;
};

using RangeList = std::vector<CellRange>;
