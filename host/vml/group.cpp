/*
 * Converts between the numbers that place the members of a group and points on the sheet.
 * MeasureGroup reads an axis for each direction from the group's element and style, and
 * PlaceOnSheet and PlaceInGroup then rewrite a member's box in place, each undoing the other's
 * scaling. The group's own style must already hold sheet lengths, since InPoints measures it.
 */
#include "host/vml/group.h"

#include <cmath>

#include "host/vml/css.h"
#include "host/vml/markup.h"

namespace host {
namespace {

vml::Length Number(double value) {
  // A group whose size is 0 makes the callers divide by 0, and the infinity or NaN becomes no
  // length here.
  if (!std::isfinite(value)) return std::nullopt;
  return vml::MUnit{value, vml::Unit::Bare};
}

}  // namespace

vml::Length GroupAxis::Size(const vml::Length& number) const {
  if (!number) return std::nullopt;
  return vml::MUnit{number->value * size / range, vml::Unit::Point};
}

vml::Length GroupAxis::Position(const vml::Length& number) const {
  const double offset = number.value_or(vml::MUnit()).value - origin;
  // With start 50, size 100, origin 0 and range 1000, the number 250 lies at 50 + 250 * 100 / 1000
  // = 75 points. An absent number still gets a place, unlike an absent size.
  return vml::MUnit{start + offset * size / range, vml::Unit::Point};
}

vml::Length GroupAxis::NumberOfSize(const vml::Length& length) const {
  if (!length) return std::nullopt;
  return Number(InPoints(length) * range / size);
}

vml::Length GroupAxis::NumberOfPosition(const vml::Length& length) const {
  if (!length) return std::nullopt;
  return Number(origin + (InPoints(length) - start) * range / size);
}

GroupAxes MeasureGroup(pugi::xml_node element, const vml::KVmlShapeStyle& style) {
  constexpr double kDefaultRange = 1000;
  const auto pairOf = [element](const char* name) {
    const auto points = ParsePoints(TextOf(element, name));
    return points.empty() ? vml::KVmlPoint() : points.front();
  };
  const auto axisOf = [](const vml::Length& start, const vml::Length& size, vml::MUnit origin,
                         vml::MUnit range) {
    // A range of 0 or less becomes 1000, which keeps Size and Position from dividing by 0.
    return GroupAxis{InPoints(start), InPoints(size), origin.value,
                     range.value > 0 ? range.value : kDefaultRange};
  };
  const auto origin = pairOf("coordorigin");
  const auto range = pairOf("coordsize");
  return {axisOf(style.marginLeft, style.width, origin.x, range.x),
          axisOf(style.marginTop, style.height, origin.y, range.y)};
}

void PlaceOnSheet(vml::KVmlShapeStyle& style, const GroupAxes& group) {
  style.marginLeft = group.horizontal.Position(style.marginLeft);
  style.marginTop = group.vertical.Position(style.marginTop);
  style.width = group.horizontal.Size(style.width);
  style.height = group.vertical.Size(style.height);
}

void PlaceInGroup(vml::KVmlShapeStyle& style, const GroupAxes& group) {
  style.marginLeft = group.horizontal.NumberOfPosition(style.marginLeft);
  style.marginTop = group.vertical.NumberOfPosition(style.marginTop);
  style.width = group.horizontal.NumberOfSize(style.width);
  style.height = group.vertical.NumberOfSize(style.height);
}

}  // namespace host
