#pragma once

#include <optional>

#include "platform/byte_cursor.h"
#include "sdk/range.h"

namespace xlsb {

/// The count that stands for an absent string.
inline constexpr u32 kAbsentString = 0xFFFFFFFF;

/// Reads the fields of a record body in order. A string that runs past the end is cut there.
class FieldCursor : public ByteCursor {
 public:
  static constexpr size_t kRfxSize = 16;

  using ByteCursor::ByteCursor;

  /// As stored: test it with IsValid.
  CellRange Rfx() { return {I32(), I32(), I32(), I32()}; }

  /// `count` UTF-16 units as they are.
  WStr Chars(size_t count);

  /// An XLWideString, with a 32-bit count. An absent one is empty, and a zero unit ends the text.
  WStr ReadXLWideString() { return ReadXLNullableWideString().value_or(WStr()); }
  std::optional<WStr> ReadXLNullableWideString();

  /// An XLWideString with every unit as stored, zeros too: for a text that a user owns, such as a
  /// cell's, where a zero is one more character.
  WStr ReadWholeXLWideString() { return ReadWholeXLNullableWideString().value_or(WStr()); }
  std::optional<WStr> ReadWholeXLNullableWideString();

  /// The same with a 16-bit count.
  WStr ReadLPWideString();

  /// A count and that many RfX, without those that are not valid.
  RangeList ValidRanges();

 private:
  WStr TextOf(size_t count);
};

}  // namespace xlsb
