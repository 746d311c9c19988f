/*
 * Hands out numbered media, holds the count of new shapes under a limit and tells which shapes are
 * filtered.
 */
#include "host/drawing/drawings.h"

#include "host/drawing/shape_markup.h"
#include "sdk/results.h"

namespace host {

using drawing::AbstractShape;
using drawing::GraphicKind;

Media& MediaPool::Create() {
  // The size is read before the item is added, so ids run 1, 2, 3. A deque keeps references to
  // earlier items valid as it grows at its end.
  return items_.emplace_back(Media{.id = static_cast<i32>(items_.size()) + 1});
}

void BookDrawings::CountNewShape() {
  constexpr size_t kMaxShapes = 250'000;
  // The count never goes down: shape 250,000 still passes, and the next one throws.
  if (++shapeCount_ > kMaxShapes) Throw(kLimitExceeded);
}

bool BookDrawings::IsShapeFiltered(const AbstractShape& shape) const {
  const auto& markup = Shape::Of(shape).markup;
  if (markup && markup->contentMissing) return true;
  switch (shape.graphic->kind) {
    case GraphicKind::Chart: return !shape.graphic->chart;
    case GraphicKind::SmartArt: return !shape.graphic->smartArt;
    case GraphicKind::WebExtension: return !shape.graphic->webExtension;
    case GraphicKind::Timeline: return true;
    default: return false;
  }
}

}  // namespace host
