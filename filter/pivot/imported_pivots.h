#pragma once

#include <optional>
#include <unordered_map>

#include "platform/types.h"

namespace xlsb {

/// The host's indexes of the pivot caches that have been read, by the ids that the file uses.
class KImportedPivots {
 public:
  /// An extension id of 0 stands for none.
  void AddPivotCache(u32 index, u32 cacheId, u32 extensionId) {
    byCacheId_[cacheId] = index;
    if (extensionId != 0) byExtensionId_.try_emplace(extensionId, index);
  }

  /// By the id of the workbook part, which pivot tables use.
  std::optional<u32> GetPivotCache(u32 cacheId) const { return Find(byCacheId_, cacheId); }

  /// By the id in the cache's own definition, which slicers use.
  std::optional<u32> GetPivotCacheOfSlicer(u32 extensionId) const {
    return Find(byExtensionId_, extensionId);
  }

 private:
  using Indexes = std::unordered_map<u32, u32>;

  static std::optional<u32> Find(const Indexes& indexes, u32 id) {
    const auto found = indexes.find(id);
    return found == indexes.end() ? std::nullopt : std::optional(found->second);
  }

  Indexes byCacheId_;
  Indexes byExtensionId_;
};

}  // namespace xlsb
