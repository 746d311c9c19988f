#pragma once

#include <unordered_map>

#include "host/drawing/shape_tree.h"
#include "sdk/drawing_helpers.h"

namespace host {

/// The shapes on a chart, whose anchors are fractions of the chart and stay as they were read.
class UserShapes {
 public:
  explicit UserShapes(ISheet& sheet) : layer_(&sheet) {}

  ShapeTree& Layer() { return layer_; }

  /// Each works on the helper's current part. Reading answers false when that is malformed.
  bool Read(drawing::IKDrawingHelper& helper);
  void Persist(drawing::IKWriteDrawingHelper& helper) const;

 private:
  ShapeTree layer_;
  /// Each without its shape.
  std::unordered_map<const drawing::AbstractShape*, pugi::xml_node> anchors_;
};

}  // namespace host
