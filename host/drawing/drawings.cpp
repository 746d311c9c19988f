#include "host/drawing/drawings.h"

namespace host {

using drawing::AbstractShape;
using drawing::GraphicKind;

Media& MediaPool::Create() {
  return items_.emplace_back(Media{.id = static_cast<i32>(items_.size()) + 1});
}

bool BookDrawings::IsShapeFiltered(const AbstractShape& shape) const {
  switch (shape.graphic.kind) {
    case GraphicKind::Chart: return !shape.graphic.chart;
    case GraphicKind::SmartArt: return !shape.graphic.smartArt;
    case GraphicKind::WebExtension: return !shape.graphic.webExtension;
    case GraphicKind::Timeline: return true;
    default: return false;
  }
}

void CellImages::AddToIndex(const AbstractShape& picture) {
  byName_.emplace(picture.name, &picture);
}

bool CellImages::IsKept(const AbstractShape& picture) const {
  const auto holder = byName_.find(picture.name);
  return holder != byName_.end() && holder->second == &picture;
}

}  // namespace host
