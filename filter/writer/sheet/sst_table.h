#pragma once

#include "sdk/strings.h"

namespace xlsb {

/// The shared strings of a save, numbered in the order in which cells first use them.
class KSstTable {
 public:
  /// Counts one more use of the string.
  u32 GetIndex(StringId string) {
    if (string >= indexes_.size()) indexes_.resize(size_t{string} + 1, kUnused);
    auto& index = indexes_[string];
    if (index == kUnused) {
      index = static_cast<u32>(entries_.size());
      entries_.push_back(string);
    }
    ++totalCount_;
    return index;
  }

  /// Asks for the place of a string to be brought into the cache, for a GetIndex soon after.
  void Prefetch(StringId string) const {
    if (string < indexes_.size()) __builtin_prefetch(&indexes_[string]);
  }

  std::span<const StringId> Entries() const { return entries_; }
  u32 TotalCount() const { return totalCount_; }

 private:
  static constexpr u32 kUnused = 0xFFFFFFFF;

  std::vector<StringId> entries_;
  /// By the host's id, which already stands for text and runs together.
  std::vector<u32> indexes_;
  u32 totalCount_ = 0;
};

}  // namespace xlsb
