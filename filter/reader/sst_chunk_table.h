#pragma once

#include "filter/reader/rich_string.h"

namespace xlsb {

/// What the indexes of the shared-string part mean in the host.
class KSstChunkTable {
 public:
  KSstChunkTable(IStrings& strings, KImportedStyles& styles) : strings_(strings), styles_(styles) {}

  /// Makes room for `count` more indexes.
  void Reserve(size_t count) {
    strings_.Reserve(count);
    ids_.reserve(ids_.size() + count);
  }

  /// Takes the next index.
  void Append(XlsbRichStr item) {
    ids_.push_back(strings_.Identify(ToRichText(std::move(item), styles_)));
  }

  /// None for an index that is no item's.
  std::optional<StringId> Find(u32 index) const {
    if (index >= ids_.size()) return std::nullopt;
    return ids_[index];
  }

 private:
  IStrings& strings_;
  KImportedStyles& styles_;
  std::vector<StringId> ids_;
};

}  // namespace xlsb
