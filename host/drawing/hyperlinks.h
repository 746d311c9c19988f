/*
 * Stores the links of cells in the order they were added, and those of shapes by the address of
 * the shape.
 */
#pragma once

#include <unordered_map>

#include "sdk/hyperlinks.h"

namespace host {

class Hyperlinks final : public IHyperlinks {
 public:
  void AddCellLink(CellHyperlink link) override { cellLinks_.push_back(std::move(link)); }
  const std::deque<CellHyperlink>& CellLinks() const override { return cellLinks_; }

  void SetShapeLink(const drawing::AbstractShape& shape, Hyperlink link) override {
    shapeLinks_[&shape] = std::move(link);
  }

  void RemoveShapeLink(const drawing::AbstractShape& shape) override { shapeLinks_.erase(&shape); }

  const Hyperlink* FindShapeLink(const drawing::AbstractShape& shape) const override {
    const auto found = shapeLinks_.find(&shape);
    // The pointer stays valid while other links are added, but not after this one is removed.
    return found == shapeLinks_.end() ? nullptr : &found->second;
  }

 private:
  std::deque<CellHyperlink> cellLinks_;
  // The address is the key, so a shape's link should be removed before the shape is destroyed; a
  // new shape at the same address would otherwise take it over.
  std::unordered_map<const drawing::AbstractShape*, Hyperlink> shapeLinks_;
};

}  // namespace host
