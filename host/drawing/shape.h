#pragma once

#include <memory>
#include <vector>

#include "sdk/shape.h"

namespace host {

class ShapeTree;
struct ShapeMarkup;
struct VmlMarkup;

class Shape final : public drawing::AbstractShape {
 public:
  Shape(ShapeTree& layer, Shape* parent, u32 id);
  ~Shape() override;

  /// Every shape of this host is of this class.
  static Shape& Of(AbstractShape& shape) { return static_cast<Shape&>(shape); }
  static const Shape& Of(const AbstractShape& shape) { return static_cast<const Shape&>(shape); }

  drawing::ShapeTree& Layer() const override;
  AbstractShape* Parent() const override { return parent_; }
  drawing::ShapeList Children() const override {
    return children_ ? drawing::ShapeList(*children_) : drawing::ShapeList();
  }
  u32 Id() const override { return id_; }
  void SetId(u32 id) override;
  void CheckName(u32 number) override;
  bool HasDrawingMarkup() const override { return markup != nullptr; }
  bool HasVmlMarkup() const override { return vmlMarkup != nullptr; }
  bool HasScene3D() const override;

  ShapeTree& Tree() const { return layer_; }

  /// What a drawing part said of the shape; null when it was in none.
  std::unique_ptr<ShapeMarkup> markup;

  /// The same of a VML part.
  std::unique_ptr<VmlMarkup> vmlMarkup;

 private:
  friend class ShapeTree;

  ShapeTree& layer_;
  Shape* parent_;
  u32 id_;
  /// Of a group only, so that the many shapes without children hold no list for them.
  std::unique_ptr<std::vector<std::unique_ptr<AbstractShape>>> children_;
};

}  // namespace host
