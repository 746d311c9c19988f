#pragma once

#include <optional>

#include "platform/types.h"

namespace xlsb {

/// What the blocks of the metadata part mean. Cells count them from 1; 0 stands for none.
struct CellMetadata {
  /// For each block of cell metadata: whether it marks a dynamic array.
  std::vector<bool> dynamicArrays;

  /// For each block of value metadata: the place of its value in the rich-value part.
  std::vector<std::optional<u32>> richValues;

  bool IsDynamicArrayMetadata(u32 index) const {
    return index >= 1 && index <= dynamicArrays.size() && dynamicArrays[index - 1];
  }

  std::optional<u32> RichValueOf(u32 index) const {
    return index >= 1 && index <= richValues.size() ? richValues[index - 1] : std::nullopt;
  }
};

}  // namespace xlsb
