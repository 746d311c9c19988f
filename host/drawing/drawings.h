// The services that hold shapes and pictures.
#pragma once

#include <deque>
#include <unordered_set>

#include "host/drawing/shape_tree.h"

namespace host {

class SheetDrawing final : public ISheetDrawing {
 public:
  explicit SheetDrawing(ISheet& sheet) : layer_(&sheet) {}

  ShapeTree& Layer() override { return layer_; }
  const ShapeTree& Layer() const override { return layer_; }

 private:
  ShapeTree layer_;
};

class BackgroundPicture final : public IBackgroundPicture {
 public:
  const Media* Picture() const override { return picture_; }
  void SetPicture(const Media* picture) override { picture_ = picture; }

 private:
  const Media* picture_ = nullptr;
};

class MediaPool final : public IMediaPool {
 public:
  Media& Create() override;

 private:
  std::deque<Media> items_;
};

class BookDrawings final : public IBookDrawings {
 public:
  IMediaPool& MediaPool() override { return media_; }
  drawing::DrawingStatistics& Statistics() override { return statistics_; }
  bool IsShapeFiltered(const drawing::AbstractShape& shape) const override;

  /// A shape takes kilobytes of memory for a few bytes of markup, so this throws kLimitExceeded
  /// when the book has had more of them than anyone could work with.
  void CountNewShape();

 private:
  size_t shapeCount_ = 0;
  host::MediaPool media_;
  drawing::DrawingStatistics statistics_;
};

class CellImages final : public ICellImages {
 public:
  ShapeTree& Layer() override { return layer_; }
  void AddToIndex(const drawing::AbstractShape& picture) override { index_.insert(&picture); }
  bool IsKept(const drawing::AbstractShape& picture) const override {
    return index_.contains(&picture);
  }

 private:
  ShapeTree layer_;
  std::unordered_set<const drawing::AbstractShape*> index_;
};

}  // namespace host
