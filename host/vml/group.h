// The place of a group's members, which count in numbers of the group's own.
#pragma once

#include <pugixml.hpp>

#include "sdk/vml_shape.h"

namespace host {

/// Turns the numbers that a group's members are placed by into lengths on the sheet, and back.
struct GroupAxis {
  vml::Length Size(const vml::Length& number) const;
  vml::Length Position(const vml::Length& number) const;

  /// Bare numbers again, of a length on the sheet.
  vml::Length NumberOfSize(const vml::Length& length) const;
  vml::Length NumberOfPosition(const vml::Length& length) const;

  /// The group's own, in points.
  double start = 0;
  double size = 0;

  /// The numbers that they stand for.
  double origin = 0;
  double range = 1;
};

struct GroupAxes {
  GroupAxis horizontal;
  GroupAxis vertical;
};

/// By the group's element and its style, which gives its place on the sheet.
GroupAxes MeasureGroup(pugi::xml_node element, const vml::KVmlShapeStyle& style);

void PlaceOnSheet(vml::KVmlShapeStyle& style, const GroupAxes& group);
void PlaceInGroup(vml::KVmlShapeStyle& style, const GroupAxes& group);

}  // namespace host
