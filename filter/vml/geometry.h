// From the place of a VML shape to an anchor in cells.
#pragma once

#include "sdk/shape_anchor.h"
#include "sdk/vml_shape.h"

namespace drawing {
class AbstractShape;
}

namespace xlsb {

class KXlsxDrawingHelper;

/// The box that a shape's style, ends or corners give it, in twips from the corner of the sheet.
struct KVmlShapeGeometry {
  static KVmlShapeGeometry Compute(const vml::KVmlShape& shape);

  /// Puts the corners of `target` on those of the box, as far as the grid allows.
  void ToClientAnchor(const ISheetMetrics& metrics, drawing::ShapeAnchor& target) const;

  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

drawing::Placement PlacementOf(const vml::KVmlShape& shape);

/// The cells that a member of a group covers, by its place through the transforms of its groups.
drawing::ShapeAnchor AnchorOfMember(const drawing::AbstractShape& shape,
                                    const ISheetMetrics& metrics);

/// Anchors a shape of the helper's sheet by its client data, or else by its geometry. A shape with
/// neither an anchor nor a style is left where it is.
void ApplyVmlClientDataAnchor(const KXlsxDrawingHelper& helper, const vml::KVmlShape& shape,
                              drawing::ShapeAnchor& target);

}  // namespace xlsb
