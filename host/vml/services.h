// The services that hold comments, header pictures and the ids of VML shapes.
#pragma once

#include <deque>
#include <map>
#include <unordered_map>

#include "host/drawing/shape_tree.h"
#include "sdk/comments.h"
#include "sdk/header_footer_pictures.h"
#include "sdk/shape_ids.h"

namespace host {

class Comments final : public IComments {
 public:
  explicit Comments(ISheet& sheet) : layer_(&sheet) {
    layer_.OnRemove([this](const drawing::AbstractShape& shape) { Forget(shape); });
  }
  Comments(const Comments&) = delete;
  Comments& operator=(const Comments&) = delete;

  ShapeTree& Layer() override { return layer_; }
  const ShapeTree& Layer() const override { return layer_; }
  drawing::AbstractShape* Find(CellAddress cell) const override;
  drawing::AbstractShape& FindOrCreate(CellAddress cell) override;

 private:
  struct Placed {
    CellAddress cell;
    drawing::AbstractShape* note;
  };

  /// Takes a note that leaves the layer out of the index.
  void Forget(const drawing::AbstractShape& shape);

  ShapeTree layer_;
  /// A file lists its notes by cell, so they are mostly appended here, at 16 bytes a note; the
  /// others, of a file in another order or of notes made later, wait in `outOfOrder_`.
  std::deque<Placed> inOrder_;
  std::map<CellAddress, drawing::AbstractShape*> outOfOrder_;
};

class HeaderFooterPictures final : public IHeaderFooterPictures {
 public:
  explicit HeaderFooterPictures(ISheet& sheet) : layer_(&sheet) {}

  ShapeTree& Layer() override { return layer_; }
  const ShapeTree& Layer() const override { return layer_; }
  const drawing::AbstractShape* Picture(HeaderFooterPlace place) const override;

  void SetPicture(HeaderFooterPlace place, const drawing::AbstractShape& picture) override {
    byPlace_[place] = &picture;
  }

 private:
  ShapeTree layer_;
  std::map<HeaderFooterPlace, const drawing::AbstractShape*> byPlace_;
};

class ShapeIds final : public IShapeIds {
 public:
  void ReserveBlock(const drawing::ShapeTree& layer, u32 block) override;
  u32 Assign(const drawing::AbstractShape& shape, std::optional<u32> wished) override;

 private:
  struct Part {
    /// In the order of taking. Those before `firstOpenBlock` are full.
    std::vector<u32> blocks;
    size_t firstOpenBlock = 0;
    u32 nextInBlock = 1;
  };

  struct Holder {
    u32 id;
    const drawing::AbstractShape* shape;
  };

  Part& PartOf(const drawing::ShapeTree& layer);
  bool TakeBlock(Part& part, u32 block);
  u32 StartOfOpenBlock(Part& part);
  bool TakeId(const drawing::AbstractShape& shape, u32 id);

  std::unordered_map<const drawing::ShapeTree*, Part> parts_;
  std::unordered_map<u32, const Part*> blockOwners_;
  /// Ids are mostly given in the order of their numbers, so they are mostly appended here, at 16
  /// bytes an id; the others wait in `holdersOutOfOrder_`.
  std::deque<Holder> holdersInOrder_;
  std::unordered_map<u32, const drawing::AbstractShape*> holdersOutOfOrder_;
  u32 firstFreeBlock_ = 1;
};

}  // namespace host
