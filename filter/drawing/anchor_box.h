// Between the cells of an anchor and the box that a shape takes on its sheet.
#pragma once

#include "sdk/shape_anchor.h"

namespace xlsb {

/// The box between an anchor's corners, in EMU. An offset ends where its cell does, except at the
/// far corner of an anchor that was given by its size.
drawing::Rect AnchorBox(const drawing::ShapeAnchor& anchor, const ISheetMetrics& metrics);

/// `to`, moved onto `from` on each axis where it lies before it.
drawing::AnchorPoint FarCornerOf(const drawing::AnchorPoint& from, const drawing::AnchorPoint& to);

/// The second corner to write: the file's own while the anchor still lies as it was read.
drawing::AnchorPoint StoredFarCorner(const drawing::ShapeAnchor& anchor);

/// Puts an anchor's corners on those of `box`; its placement and type stay.
void SetAnchorBox(drawing::ShapeAnchor& anchor, const drawing::Rect& box,
                  const ISheetMetrics& metrics);

}  // namespace xlsb
