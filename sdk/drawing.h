// The layers that hold shapes, and what the drawings of a book share.
#pragma once

#include <chrono>
#include <map>

#include "sdk/media.h"
#include "sdk/service.h"
#include "sdk/shape.h"

class ISheet;

namespace drawing {

/// A layer of shapes: a sheet's drawing, its comments, the shapes on a chart, the cell images.
class ShapeTree : public Interface {
 public:
  /// Null for a layer of the whole book.
  virtual ISheet* Sheet() const = 0;

  /// The top-level shapes, from back to front; valid until one is added or removed.
  virtual ShapeList Shapes() const = 0;

  /// A new shape in front of the others, at the top level or in the group `parent`.
  virtual AbstractShape& CreateShape(ShapeKind kind, AbstractShape* parent = nullptr) = 0;

  /// Destroys a shape with its children and their hyperlinks.
  virtual void RemoveShape(AbstractShape& shape) = 0;

  /// Keeps the host's other threads out while a part is read. The calls nest.
  virtual void lockTransaction() = 0;
  virtual void unlockTransaction() = 0;
};

class [[nodiscard]] LayerLock {
 public:
  explicit LayerLock(ShapeTree& layer) : layer_(layer) { layer_.lockTransaction(); }
  LayerLock(const LayerLock&) = delete;
  LayerLock& operator=(const LayerLock&) = delete;
  ~LayerLock() { layer_.unlockTransaction(); }

 private:
  ShapeTree& layer_;
};

/// Calls `visit` for each shape and, after a group, for all that it holds.
template <class Visit>
void ForEachShape(ShapeList shapes, const Visit& visit) {
  for (const auto& shape : shapes) {
    visit(*shape);
    ForEachShape(shape->Children(), visit);
  }
}

/// What was read of one sheet's drawing, the children of groups included.
struct ShapeCounts {
  u32 ink = 0;
  u32 charts = 0;
  u32 threeD = 0;
  u32 ordinary = 0;
};

/// How heavy the drawings of the opened file were.
struct DrawingStatistics {
  std::map<i32, ShapeCounts> shapesBySheet;
  u32 zeroSizeShapes = 0;
  u32 chartSeries = 0;
  u32 chartPoints = 0;
  u32 chartLabels = 0;

  /// The series beyond the 256 that one chart can show.
  u32 excessChartSeries = 0;

  /// Of the part that lists the pictures in cells, in bytes.
  u64 cellImagePartSize = 0;
  std::chrono::milliseconds cellImageReadTime{};
};

}  // namespace drawing

class ISheetDrawing : public Service<SheetService::Drawing> {
 public:
  virtual drawing::ShapeTree& Layer() = 0;
  virtual const drawing::ShapeTree& Layer() const = 0;
};

class IBackgroundPicture : public Service<SheetService::BackgroundPicture> {
 public:
  /// Null for none.
  virtual const Media* Picture() const = 0;
  virtual void SetPicture(const Media* picture) = 0;
};

class IBookDrawings : public Service<BookService::Drawings> {
 public:
  virtual IMediaPool& MediaPool() = 0;
  virtual drawing::DrawingStatistics& Statistics() = 0;

  /// Whether a shape that was just read shows something that the host cannot keep, such as a
  /// timeline or a chart whose part is missing.
  virtual bool IsShapeFiltered(const drawing::AbstractShape& shape) const = 0;
};

/// The pictures that lie in cells. A cell's formula names the one that it shows.
class ICellImages : public Service<BookService::CellImages> {
 public:
  virtual drawing::ShapeTree& Layer() = 0;

  /// Makes a picture of the layer one that cells can show.
  virtual void AddToIndex(const drawing::AbstractShape& picture) = 0;

  /// Whether the picture is in the index, and so worth saving.
  virtual bool IsKept(const drawing::AbstractShape& picture) const = 0;
};
