// Where a shape lies. Every length is in EMU.
#pragma once

#include <optional>

#include "sdk/bool_spelling.h"
#include "sdk/rare_optional.h"
#include "sdk/sheet_metrics.h"

namespace drawing {

struct Rect {
  i64 x = 0;
  i64 y = 0;
  i64 width = 0;
  i64 height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

/// Clockwise, in 60000ths of a degree.
using Angle = i32;

struct Transform2D {
  /// Before it is turned; in the child frame of its group, when the shape has one.
  Rect rect;
  Angle rotation = 0;
  bool flipHorizontal = false;
  bool flipVertical = false;

  /// Of a group: the space that its children's rectangles are given in.
  Rect childFrame;

  friend bool operator==(const Transform2D&, const Transform2D&) = default;
};

/// What a shape does when the cells beneath it are moved or sized.
enum class Placement : u32 { MoveAndSize = 0, Absolute = 1, Move = 2 };

/// The form in which a drawing gave the anchor.
enum class AnchorType : u32 { TwoCell = 0, OneCell = 1, Absolute = 2 };

struct AnchorPoint {
  CellOffset column;
  CellOffset row;

  friend bool operator==(const AnchorPoint&, const AnchorPoint&) = default;
};

struct AnchorCorners {
  AnchorPoint from;
  AnchorPoint to;

  friend bool operator==(const AnchorCorners&, const AnchorCorners&) = default;
};

struct ShapeAnchor {
  /// The corners of a top-level shape, whatever the type. A group's child has its transform only.
  AnchorPoint from;
  AnchorPoint to;

  /// The corners as the file gave them, where they were placed otherwise: an offset beyond its
  /// cell, or a second corner before the first. They are written back while the shape lies where
  /// they place it.
  RareOptional<AnchorCorners> cornersAsRead;

  AnchorType type = AnchorType::TwoCell;
  Placement placement = Placement::MoveAndSize;

  /// The file said that the shape moves and sizes with its cells, which goes without saying; a save
  /// says it again.
  bool statesPlacement = false;
  bool locksWithSheet = true;
  bool printsWithSheet = true;
  BoolSpelling locksWithSheetAsSpelt = BoolSpelling::Absent;
  BoolSpelling printsWithSheetAsSpelt = BoolSpelling::Absent;
  bool disabled = false;
  /// The alternate content that held the anchor had no fallback, and gets none on a save.
  bool withoutFallback = false;
};

}  // namespace drawing
