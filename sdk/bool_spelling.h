// How a file spelt a Boolean attribute, so that a save gives the word back while it means the same.
#pragma once

#include <optional>

#include "platform/types.h"

/// The vocabularies differ in the words they use for true and false; `Absent` is an attribute that
/// the file left out, or a value that the host made.
enum class BoolSpelling : u8 { Absent, Digit, Word, Capital, OnOff, Letter };

/// The spelling of an attribute's text; a text of none of them is taken as absent.
constexpr BoolSpelling BoolSpellingOf(std::optional<WStrView> text) {
  if (!text) return BoolSpelling::Absent;
  if (*text == u"1" || *text == u"0") return BoolSpelling::Digit;
  if (*text == u"true" || *text == u"false") return BoolSpelling::Word;
  if (*text == u"True" || *text == u"False") return BoolSpelling::Capital;
  if (*text == u"on" || *text == u"off") return BoolSpelling::OnOff;
  if (*text == u"t" || *text == u"f") return BoolSpelling::Letter;
  return BoolSpelling::Absent;
}

/// The word for `value` in `spelling`; none for `Absent`.
constexpr std::optional<WStrView> BoolWord(BoolSpelling spelling, bool value) {
  switch (spelling) {
    case BoolSpelling::Absent: return std::nullopt;
    case BoolSpelling::Digit: return value ? u"1" : u"0";
    case BoolSpelling::Word: return value ? u"true" : u"false";
    case BoolSpelling::Capital: return value ? u"True" : u"False";
    case BoolSpelling::OnOff: return value ? u"on" : u"off";
    case BoolSpelling::Letter: return value ? u"t" : u"f";
  }
  return std::nullopt;
}
