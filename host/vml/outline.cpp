#include "host/vml/outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/vml/css.h"
#include "host/vml/markup.h"

namespace host {
namespace {

/// The least and the greatest coordinate along one axis, in points.
class Extent {
 public:
  void Include(vml::MUnit coordinate) {
    least_ = std::min(least_, InPoints(coordinate));
    greatest_ = std::max(greatest_, InPoints(coordinate));
  }

  /// In the unit of the size, so that a member of a group stays in the group's numbers.
  WStr Scaled(vml::MUnit coordinate, const vml::Length& size) const {
    if (!size) return u"0";
    const double scaled = (InPoints(coordinate) - least_) / (greatest_ - least_) * size->value;
    if (!std::isfinite(scaled) || scaled == 0) return u"0";
    return LengthText({scaled, size->unit});
  }

 private:
  double least_ = std::numeric_limits<double>::max();
  double greatest_ = std::numeric_limits<double>::lowest();
};

}  // namespace

void FitOutlineToBox(pugi::xml_node element, const vml::KVmlShapeStyle& style) {
  Extent horizontal;
  Extent vertical;
  for (const auto* name : {"from", "to", "points"}) {
    for (const auto& point : ParsePoints(TextOf(element, name))) {
      horizontal.Include(point.x);
      vertical.Include(point.y);
    }
  }
  for (const auto* name : {"from", "control1", "control2", "to", "points"}) {
    WStr text;
    for (const auto& point : ParsePoints(TextOf(element, name))) {
      if (!text.empty()) text += u',';
      text +=
          horizontal.Scaled(point.x, style.width) + u',' + vertical.Scaled(point.y, style.height);
    }
    if (!text.empty()) SetAttribute(element, name, text);
  }
}

}  // namespace host
