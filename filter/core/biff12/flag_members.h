// A table that ties the bits of a flag word to the bool members of a model, for both directions:
//
//   constexpr FlagMember<Item> kFlags[] = {{Flag{0}, &Item::hidden},
//                                          {Flag{1}, &Item::expanded, kInverted}};
#pragma once

#include <optional>

#include "platform/bits.h"

namespace xlsb {

inline constexpr bool kInverted = true;

template <class Model>
struct FlagMember {
  Flag flag;
  bool Model::*member;

  /// The bit is set when the member is false.
  bool inverted = false;
};

template <class Model, size_t N>
void DecodeFlags(u32 word, const FlagMember<Model> (&table)[N], Model& model) {
  for (const auto& row : table) model.*row.member = row.flag.In(word) != row.inverted;
}

template <class Model, size_t N>
u32 EncodeFlags(const Model& model, const FlagMember<Model> (&table)[N]) {
  u32 word = 0;
  for (const auto& row : table) word |= row.flag.If(model.*row.member != row.inverted);
  return word;
}

template <class Model, size_t N>
constexpr u32 MaskOf(const FlagMember<Model> (&table)[N]) {
  u32 mask = 0;
  for (const auto& row : table) mask |= row.flag.Mask();
  return mask;
}

/// A word to write where the file had `kept`: the bits in `owned` come from `written`, the others
/// stay as they were read. Without a word from a file, `written` stands alone.
constexpr u32 KeepUnowned(std::optional<u32> kept, u32 owned, u32 written) {
  return kept ? (*kept & ~owned) | (written & owned) : written;
}

/// A Boolean word to write where the file had `kept`: the file's own spelling while it still means
/// `value`, else 0 or 1.
constexpr u32 KeepSpelling(std::optional<u32> kept, bool value) {
  return kept && (*kept != 0) == value ? *kept : u32{value};
}

}  // namespace xlsb
