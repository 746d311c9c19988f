/*
 * Creates and removes the shapes of one drawing and keeps the nested lists that own them. A
 * top-level shape lives in the tree's own list and a child in that of its group, a difference that
 * ListOf hides from CreateShape and RemoveShape. Ids come from one counter for all levels, which
 * skips those noted through TakeId.
 */
#include "host/drawing/shape_tree.h"

#include <algorithm>

#include "host/drawing/drawings.h"
#include "host/drawing/markup.h"
#include "sdk/hyperlinks.h"
#include "sdk/workbook.h"

namespace host {

using drawing::AbstractShape;

std::vector<std::unique_ptr<AbstractShape>>& ShapeTree::ListOf(AbstractShape* parent) {
  if (!parent) return shapes_;
  auto& children = Shape::Of(*parent).children_;
  if (!children) children = std::make_unique<std::vector<std::unique_ptr<AbstractShape>>>();
  return *children;
}

Shape& ShapeTree::CreateShape(drawing::ShapeKind kind, AbstractShape* parent) {
  if (sheet_) sheet_->Book().Get<BookDrawings>().CountNewShape();
  // The counter starts at 1, so with 2 and 3 taken the first new shape gets 4.
  do {
    ++lastId_;
  } while (takenIds_.contains(lastId_));

  auto& shape = *ListOf(parent).emplace_back(
      std::make_unique<Shape>(*this, parent ? &Shape::Of(*parent) : nullptr, lastId_));
  shape.kind = kind;
  return Shape::Of(shape);
}

void ShapeTree::RemoveShape(AbstractShape& shape) {
  // The links and the listener are told first, because the erase below destroys the shape and the
  // children it owns.
  if (sheet_) {
    const auto removeLink = [&links = sheet_->Get<IHyperlinks>()](const AbstractShape& removed) {
      links.RemoveShapeLink(removed);
    };
    removeLink(shape);
    drawing::ForEachShape(shape.Children(), removeLink);
  }
  if (forget_) {
    forget_(shape);
    drawing::ForEachShape(shape.Children(), forget_);
  }
  // From the end, since it is mostly the shape just read.
  auto& list = ListOf(shape.Parent());
  const auto found = std::find_if(list.rbegin(), list.rend(),
                                  [&](const auto& held) { return held.get() == &shape; });
  // base() points one past the element that a reverse iterator stands for, so one step further
  // gives the element itself.
  if (found != list.rend()) list.erase(std::next(found).base());
}

pugi::xml_node ShapeTree::MarkupStore() {
  if (const auto store = markup_.document_element()) return store;
  return AppendDrawingRoot(markup_, "shapes");
}

}  // namespace host
