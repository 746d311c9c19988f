#pragma once

#include <optional>

#include "sdk/service.h"

namespace drawing {
class AbstractShape;
class ShapeTree;
}  // namespace drawing

/// The ids of the shapes that have a VML form. They are unique in the book, and come in blocks of
/// which each belongs to one VML part. A sheet's drawing and its comments share a part.
class IShapeIds : public Service<BookService::ShapeIds> {
 public:
  static constexpr u32 kBlockSize = 1024;

  /// Gives a block, when it is free, to the part of `layer`.
  virtual void ReserveBlock(const drawing::ShapeTree& layer, u32 block) = 0;

  /// An id for the shape: the one wished for when the shape has it already or may have it, else a
  /// new one.
  virtual u32 Assign(const drawing::AbstractShape& shape, std::optional<u32> wished) = 0;
};
