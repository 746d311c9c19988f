#pragma once

#include <unordered_map>

#include "platform/text.h"

namespace host {

/// Things with a `name`, in the order of adding, that are found without regard to case.
template <class T>
class NamedList {
 public:
  /// Where a name stands twice, the first is found.
  void Append(T item) {
    indexes_.try_emplace(ToUpper(item.name), items_.size());
    items_.push_back(std::move(item));
  }

  bool AppendIfNew(T item) {
    if (Find(item.name)) return false;
    Append(std::move(item));
    return true;
  }

  std::span<const T> All() const { return items_; }

  const T* Find(WStrView name) const {
    const auto found = indexes_.find(ToUpper(name));
    return found == indexes_.end() ? nullptr : &items_[found->second];
  }

 private:
  std::vector<T> items_;
  std::unordered_map<WStr, size_t> indexes_;
};

}  // namespace host
