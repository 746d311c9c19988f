/*
 * Parses text into a rounded 64-bit integer and, independently of that, writes a field value as a
 * v element by visiting whichever alternative it holds.
 */
#include "filter/xmlparts/field_values.h"

#include <cmath>

#include "filter/xmlparts/xml_writer.h"
#include "platform/overloaded.h"
#include "platform/text.h"

namespace xlsb {

std::optional<i64> ParseRoundedInteger(WStrView text, Rounding rounding) {
  constexpr double kEndOfIntegers = 0x1p63;
  // A whole number skips the double, which would lose digits beyond 2^53: 9007199254740993 stays
  // exact.
  if (const auto exact = ParseInt(text)) return exact;
  const auto number = ParseDouble(text);
  if (!number || std::abs(*number) >= kEndOfIntegers) return std::nullopt;
  // 2.5 gives 3 with HalfUp and 2 with TowardZero; -2.5 gives -2 with both.
  return static_cast<i64>(rounding == Rounding::HalfUp ? std::floor(*number + 0.5) : *number);
}

void WriteFieldValue(KXmlWriter& out, const FieldValue& value) {
  const Overloaded writeText{
      [](std::monostate) {},
      [&](double number) { out.WriteDouble(number); },
      [&](i64 number) { out.WriteInt(number); },
      [&](bool truth) { out.WriteInt(truth ? 1 : 0); },
      [&](const WStr& text) { out.WriteText(text); },
  };
  out.WriteElement(u"v", [&] { std::visit(writeText, value); });
}

}  // namespace xlsb
