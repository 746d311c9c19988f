// The longest texts of a cell's hyperlink. Longer ones are cut, in both directions.
#pragma once

#include "platform/types.h"

namespace xlsb {

inline constexpr size_t kLongestLinkText = 1000;
inline constexpr size_t kLongestTooltip = 255;

inline WStr TruncateWString(WStrView text, size_t maxLength) {
  return WStr(text.substr(0, maxLength));
}

}  // namespace xlsb
