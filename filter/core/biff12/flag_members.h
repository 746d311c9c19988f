// A table that ties the bits of a flag word to the bool members of a model, for both directions:
//
//   constexpr FlagMember<Item> kFlags[] = {{Flag{0}, &Item::hidden},
//                                          {Flag{1}, &Item::expanded, kInverted}};
#pragma once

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

}  // namespace xlsb
