// Between the cells of an anchor and the box that a shape takes on its sheet.
#pragma once

#include "sdk/shape_anchor.h"

namespace xlsb {

/// The box between an anchor's corners, in EMU. An offset ends where its cell does, except at the
/// far corner of an anchor that was given by its size.
drawing::Rect AnchorBox(const drawing::ShapeAnchor& anchor, const ISheetMetrics& metrics);

/// Where a two-cell anchor with these corners places its shape: a shape that does not size with
/// its cells stays within them, and the second corner does not lie before the first.
drawing::AnchorCorners PlaceCorners(drawing::AnchorCorners corners, drawing::Placement placement,
                                    const ISheetMetrics& metrics);

/// The corners to write: the file's own while they still place the shape where it lies.
drawing::AnchorCorners StoredCorners(const drawing::ShapeAnchor& anchor,
                                     const ISheetMetrics& metrics);

/// Puts an anchor's corners on those of `box`; its placement and type stay.
void SetAnchorBox(drawing::ShapeAnchor& anchor, const drawing::Rect& box,
                  const ISheetMetrics& metrics);

}  // namespace xlsb
