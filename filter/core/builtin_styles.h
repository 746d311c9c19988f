#pragma once

#include <optional>
#include <unordered_map>

#include "sdk/styles.h"

namespace xlsb {

/// The built-in cell styles of ECMA-376, named in the language that the host has at construction.
class BuiltinCellStyles {
 public:
  BuiltinCellStyles();

  /// None for an id without a fixed name, as those of the outline styles are.
  std::optional<WStr> GetBuiltinStyleName(u8 id) const;

  /// Without regard to case; the lowest id of that name.
  std::optional<u8> GetBuiltinStyleIdByName(WStrView name) const;

  static StyleCategory GetBuiltinStyleCategory(u8 id);

 private:
  std::unordered_map<u8, WStr> names_;
  std::unordered_map<WStr, u8> idsByUpperName_;
};

}  // namespace xlsb
