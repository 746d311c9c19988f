#pragma once

#include <functional>
#include <mutex>
#include <unordered_set>

#include <pugixml.hpp>

#include "host/drawing/shape.h"
#include "sdk/drawing.h"

namespace host {

class ShapeTree final : public drawing::ShapeTree {
 public:
  explicit ShapeTree(ISheet* sheet = nullptr) : sheet_(sheet) {}

  ISheet* Sheet() const override { return sheet_; }
  drawing::ShapeList Shapes() const override { return shapes_; }
  Shape& CreateShape(drawing::ShapeKind kind, drawing::AbstractShape* parent = nullptr) override;
  void RemoveShape(drawing::AbstractShape& shape) override;
  void lockTransaction() override { transaction_.lock(); }
  void unlockTransaction() override { transaction_.unlock(); }

  /// `forget` is told of each shape that leaves the tree, and of all that a group held.
  void OnRemove(std::function<void(const drawing::AbstractShape&)> forget) {
    forget_ = std::move(forget);
  }

  /// Keeps new shapes from getting this id. New ids only grow, so one behind them needs no note.
  void TakeId(u32 id) {
    if (id > lastId_) takenIds_.insert(id);
  }

  /// The element under which the shapes keep their markup. The prefixes xdr, a and r are declared
  /// on it, as they are on the root of every part that shapes are written into.
  pugi::xml_node MarkupStore();

 private:
  std::vector<std::unique_ptr<drawing::AbstractShape>>& ListOf(drawing::AbstractShape* parent);

  ISheet* sheet_;
  std::function<void(const drawing::AbstractShape&)> forget_;
  pugi::xml_document markup_;
  std::vector<std::unique_ptr<drawing::AbstractShape>> shapes_;
  std::unordered_set<u32> takenIds_;
  // The id 1 is the drawing's own.
  u32 lastId_ = 1;
  std::recursive_mutex transaction_;
};

}  // namespace host
