// The values that VML borrows from CSS: style lists, lengths and colours.
#pragma once

#include "sdk/vml_shape.h"

namespace host {

/// The declarations of a style attribute, in their order.
class CssStyle {
 public:
  explicit CssStyle(WStrView text = {});

  /// Removes a declaration and gives its value.
  std::optional<WStr> Take(WStrView name);
  vml::Length TakeLength(WStrView name);

  /// Removes a declaration only when it has this value, and tells whether it had.
  bool TakeIf(WStrView name, WStrView value);

  void Add(WStrView name, WStrView value);
  void AddLength(WStrView name, const vml::Length& length);

  /// Adds those declarations of `other` that are not made here.
  void AddMissing(const CssStyle& other);

  WStr Text() const;

 private:
  struct Declaration {
    WStr name;
    WStr value;
  };

  std::vector<Declaration>::iterator Find(WStrView name);

  std::vector<Declaration> declarations_;
};

/// None for a text that is not a finite number with a known unit.
vml::Length ParseLength(WStrView text);
WStr LengthText(vml::MUnit length);

/// A length that is absent or relative counts as 0.
double InPoints(const vml::Length& length);

/// Pairs of lengths, with commas or spaces between them.
std::vector<vml::KVmlPoint> ParsePoints(WStrView text);

/// Such as "#FF8000", "red [10]", "10" or "auto".
vml::KVmlColor ParseColor(WStrView text);
WStr ColorText(const vml::KVmlColor& color);

/// The number that a text spells, when an i32 holds it.
std::optional<i32> ParseInt32(WStrView text);

}  // namespace host
