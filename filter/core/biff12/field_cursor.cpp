/*
 * Copies strings and range lists out of a record body: each string goes through Chars, and TextOf
 * then cuts it at its first zero unit, a step that ReadWholeXLNullableWideString skips.
 */
#include "filter/core/biff12/field_cursor.h"

namespace xlsb {

WStr FieldCursor::Chars(size_t count) {
  const auto bytes = Take(count * sizeof(char16_t));
  // Rounds up, so that a body that ends inside a unit still fits: 5 bytes give 3 units, the last
  // with a zero second byte.
  WStr text((bytes.size() + 1) / sizeof(char16_t), u'\0');
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<u8*>(text.data()));
  return text;
}

WStr FieldCursor::TextOf(size_t count) {
  auto text = Chars(count);
  // Without a zero unit find gives npos, and min keeps the full length.
  text.resize(std::min(text.size(), text.find(u'\0')));
  return text;
}

std::optional<WStr> FieldCursor::ReadXLNullableWideString() {
  const auto count = U32();
  if (count == kAbsentString) return std::nullopt;
  return TextOf(count);
}

std::optional<WStr> FieldCursor::ReadWholeXLNullableWideString() {
  const auto count = U32();
  if (count == kAbsentString) return std::nullopt;
  return Chars(count);
}

WStr FieldCursor::ReadLPWideString() {
  const auto count = U16();
  return count == static_cast<u16>(kAbsentString) ? WStr() : TextOf(count);
}

RangeList FieldCursor::ValidRanges() {
  RangeList ranges;
  auto count = Count(kRfxSize);
  ranges.reserve(count);
  for (; count > 0; --count) {
    if (const auto range = Rfx(); range.IsValid()) ranges.push_back(range);
  }
  return ranges;
}

}  // namespace xlsb
