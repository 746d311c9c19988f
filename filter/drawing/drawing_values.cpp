/*
 * Parses the number at the start of an attribute's text and clamps it to limits.
 */
#include "filter/drawing/drawing_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/text.h"

namespace xlsb {

i64 LeadingNumber(WStrView text, i64 lowest, i64 highest) {
  text = Trimmed(text);
  // from_chars accepts a minus sign but no plus sign.
  const auto digits = ToUtf8(text.substr(text.starts_with(u'+') ? 1 : 0));
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The text "nan" parses to NaN, which clamp would let through to an undefined cast.
  return static_cast<i64>(std::clamp<double>(std::isnan(value) ? 0 : value, lowest, highest));
}

}  // namespace xlsb
