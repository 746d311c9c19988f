/*
 * Turns a VML length into points, EMU or twips by its unit. MUnitToPoints is the common base: the
 * other two treat some units themselves, with factors of their own, and scale its result for the
 * rest. A unit that it doesn't know therefore gives none there too, apart from a zero in
 * MUnitToEmu.
 */
#include "filter/vml/lengths.h"

#include <algorithm>
#include <cmath>

#include "sdk/settings.h"
#include "sdk/sheet_metrics.h"

namespace xlsb {
namespace {

using vml::Unit;

constexpr double kPointsPerInch = 72;
constexpr double kPointsPerPica = 12;
constexpr double kEmuPerMillimetre = 36000;
constexpr double kMillimetresPerCentimetre = 10;
constexpr double kHalfTwip = 0.5;

// Not 25.4: layouts that were measured in points and twips rely on this figure.
constexpr double kMillimetresPerInch = 25.38;

double PixelsToTwips(double pixels) {
  constexpr double kNothing = 1e-8;
  // Zero must stay exactly zero, without the half twip that other values get.
  if (std::abs(pixels) < kNothing) return 0;
  // At 96 dpi, 10 pixels give 150 twips and the half, 150.5, which truncates to 150.
  return pixels / std::round(drax::logicalDpiX()) * kTwipsPerInch + kHalfTwip;
}

double PixelsToPoints(double pixels) { return PixelsToTwips(pixels) / kTwipsPerPoint; }

double ScreenPixelsToPoints(double pixels, Axis axis) {
  return pixels / static_cast<double>(LogicalDpi(axis)) * kPointsPerInch;
}

}  // namespace

i64 LogicalDpi(Axis axis) {
  const double dpi = axis == Axis::Vertical ? drax::logicalDpiY() : drax::logicalDpiX();
  // At least 1, because ScreenPixelsToPoints divides by it.
  return std::max<i64>(static_cast<i64>(dpi), 1);
}

std::optional<double> MUnitToPoints(const vml::Length& length) {
  if (!length) return std::nullopt;
  const double value = length->value;
  constexpr double kPointsPerMillimetre = kPointsPerInch / kMillimetresPerInch;
  switch (length->unit) {
    case Unit::Bare:
    case Unit::Pixel: return PixelsToPoints(value);
    case Unit::Centimetre: return value * kMillimetresPerCentimetre * kPointsPerMillimetre;
    case Unit::Millimetre: return value * kPointsPerMillimetre;
    case Unit::Inch: return value * kPointsPerInch;
    case Unit::Point: return value;
    case Unit::Pica: return value * kPointsPerPica;
    case Unit::Twip: return value / kTwipsPerPoint;
    case Unit::Emu: return value / kEmuPerPoint;
    default: return std::nullopt;
  }
}

std::optional<double> MUnitToEmu(const vml::Length& length, Axis axis) {
  if (!length) return std::nullopt;
  const double value = length->value;
  if (value == 0) return 0;
  switch (length->unit) {
    // Metric lengths skip the points, whose 25.38 would creep in: one centimetre is exactly 360000
    // EMU.
    case Unit::Centimetre: return value * kMillimetresPerCentimetre * kEmuPerMillimetre;
    case Unit::Millimetre: return value * kEmuPerMillimetre;
    case Unit::Inch: return value * (kTwipsPerInch * kEmuPerTwip);
    case Unit::Pixel: return ScreenPixelsToPoints(value, axis) * kEmuPerPoint;
    case Unit::Emu: return value;
    default: break;
  }
  // Bare numbers come this way, so they are measured by the horizontal resolution whatever the
  // axis, and carry the half twip.
  const auto points = MUnitToPoints(length);
  return points ? std::optional(*points * kEmuPerPoint) : std::nullopt;
}

std::optional<double> MUnitToTwips(const vml::Length& length, Axis axis) {
  const auto points = MUnitToPoints(length);
  if (!points) return std::nullopt;
  switch (length->unit) {
    case Unit::Bare: return PixelsToTwips(length->value);
    case Unit::Pixel: return ScreenPixelsToPoints(length->value, axis) * kTwipsPerPoint;
    case Unit::Twip: return length->value;
    case Unit::Point:
    case Unit::Emu: return *points * kTwipsPerPoint;
    // One pica is 12 points, which gives 240.5.
    default: return *points * kTwipsPerPoint + kHalfTwip;
  }
}

i64 ToCoordinate(double emu) {
  // Tested first, since clamp lets a NaN through and casting one to an integer is undefined.
  if (std::isnan(emu)) return 0;
  return static_cast<i64>(std::clamp<double>(emu, -kMaxCoordinate, kMaxCoordinate));
}

}  // namespace xlsb
