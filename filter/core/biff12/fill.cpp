#include "filter/core/biff12/fill.h"

#include <cmath>

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/format_layout.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

using namespace fill_layout;

double FiniteNumber(FieldCursor& fields) {
  const double value = fields.F64();
  return std::isfinite(value) ? value : 0;
}

struct PatternColors {
  XlsbColor foreground;
  XlsbColor background;
};

/// A solid fill names both colours even when the application chooses them: each as the system
/// colour that is read back as the same choice, so that fills which differ stay apart.
XlsbColor SolidFillColor(const XlsbColor& color) {
  if (color.IsExplicit()) return color;
  return XlsbColor::Indexed(color.kind == ColorKind::None ? kSystemForeground : kSystemBackground);
}

PatternColors ColorsToWrite(const XlsbFill& fill) {
  if (fill.kind == FillKind::Solid) {
    return {SolidFillColor(fill.foreground), SolidFillColor(fill.background)};
  }
  PatternColors colors;
  if (fill.foreground.IsExplicit()) colors.foreground = fill.foreground;
  if (fill.background.IsExplicit()) colors.background = fill.background;
  return colors;
}

XlsbColor DecodeFillColor(FieldCursor& fields) {
  return DecodeBrtColor(fields, ColorKind::Automatic, SystemColors::Kept);
}

}  // namespace

double DecodeStopPosition(FieldCursor& fields) { return FiniteNumber(fields); }

// A linear gradient has no edges, and one from the centre no angle; a file may fill them all the
// same, and they are kept as read.
Gradient DecodeGradientGeometry(FieldCursor& fields) {
  Gradient gradient;
  gradient.angle = FiniteNumber(fields);
  for (double* edge : {&gradient.left, &gradient.right, &gradient.top, &gradient.bottom}) {
    *edge = FiniteNumber(fields);
  }
  return gradient;
}

void EncodeGradientGeometry(FieldWriter& out, const XlsbFill& fill) {
  const Gradient& gradient = fill.gradient;
  out.U32(fill.kind == FillKind::PathGradient ? kPathGradient : kLinearGradient)
      .F64(gradient.angle)
      .F64(gradient.left)
      .F64(gradient.right)
      .F64(gradient.top)
      .F64(gradient.bottom);
}

XlsbFill DecodeBrtFill(FieldCursor fields) {
  const u32 pattern = fields.U32();
  const auto foreground = DecodeFillColor(fields);
  const auto background = DecodeFillColor(fields);
  // Even a fill without a pattern names its colours, most often the system's, and a gradient may.
  XlsbFill fill{.foreground = foreground, .background = background};
  const ByteView gradientFields = FieldCursor(fields).Take(fields.Left());
  fill.kind = MapFillPattern(pattern, fields.U32());
  if (fill.IsGradient()) {
    fill.gradient = DecodeGradientGeometry(fields);
    const u32 stopCount = fields.Count(kStopSize);
    if (stopCount > kMostGradientStops) Throw(kLimitExceeded);
    fill.gradient.stops.resize(stopCount);
    for (auto& stop : fill.gradient.stops) {
      stop.color = DecodeFillColor(fields);
      stop.position = DecodeStopPosition(fields);
    }
  } else if (gradientFields.size() >= kGradientSize + sizeof(u32)) {
    fill.gradientFieldsAsRead.assign(gradientFields.begin(), gradientFields.end());
  }
  return fill;
}

void EncodeBrtFill(FieldWriter& out, const XlsbFill& fill, const IStyles& styles) {
  const auto colors = ColorsToWrite(fill);
  out.U32(FillKindToPattern(fill.kind))
      .Write(EncodeColor(colors.foreground, styles, WithRgb::Yes))
      .Write(EncodeColor(colors.background, styles, WithRgb::Yes));
  if (!fill.IsGradient()) {
    if (fill.gradientFieldsAsRead.empty()) {
      out.Zeros(kGradientSize).U32(0);
    } else {
      out.Write(fill.gradientFieldsAsRead);
    }
    return;
  }
  EncodeGradientGeometry(out, fill);
  out.U32(fill.gradient.stops.size());
  for (const auto& stop : fill.gradient.stops) {
    out.Write(EncodeColor(stop.color, styles, WithRgb::Yes)).F64(stop.position);
  }
}

}  // namespace xlsb
