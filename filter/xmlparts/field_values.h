// The v elements of rich values and of data-type entities.
#pragma once

#include "sdk/data_types.h"

namespace xlsb {

class KXmlWriter;

enum class Rounding { HalfUp, TowardZero };

/// None for a text that is no number, or whose number is too large.
std::optional<i64> ParseRoundedInteger(WStrView text, Rounding rounding);

/// A v element; an empty one for no value.
void WriteFieldValue(KXmlWriter& out, const FieldValue& value);

}  // namespace xlsb
