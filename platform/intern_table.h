#pragma once

#include <algorithm>
#include <map>
#include <optional>

#include "platform/types.h"

/// Numbers distinct values from 0, in the order in which they are first added. A value stays where
/// it is for the life of the table. Values are the same when neither is `Less` than the other.
template <class T, class Less = std::less<T>>
class InternTable {
 public:
  InternTable() = default;
  InternTable(const InternTable&) = delete;
  InternTable& operator=(const InternTable&) = delete;

  u32 Size() const { return static_cast<u32>(values_.size()); }
  const T& operator[](u32 index) const { return *values_[index]; }

  std::optional<u32> Find(const T& value) const {
    const auto found = indexes_.find(value);
    return found != indexes_.end() ? std::optional(found->second) : std::nullopt;
  }

  u32 Add(const T& value) {
    const auto [entry, added] = indexes_.try_emplace(value, Size());
    if (added) values_.push_back(&entry->first);
    return entry->second;
  }

  /// A new index even for a value that the table holds; Find keeps giving the first.
  u32 AddCopy(const T& value) {
    const auto entry = indexes_.try_emplace(value, Size()).first;
    values_.push_back(&entry->first);
    return Size() - 1;
  }

  /// Gives an index another value. False, and no change, when the table has that value already or
  /// the index shares its value with another.
  bool Replace(u32 index, const T& value) {
    if (indexes_.contains(value) || std::ranges::count(values_, values_[index]) > 1) return false;
    auto node = indexes_.extract(*values_[index]);
    node.key() = value;
    indexes_.insert(std::move(node));
    return true;
  }

 private:
  std::map<T, u32, Less> indexes_;
  std::vector<const T*> values_;
};
