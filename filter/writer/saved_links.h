#pragma once

#include <map>

#include "platform/types.h"

namespace xlsb {

/// A linked workbook that lies on a cloud disk.
struct CloudDiskBook {
  /// In IExternalBooks.
  i32 number = 0;
  /// Of its link's relationship.
  WStr target;
};

/// How the file being saved names the workbooks and data sources outside it.
struct SavedLinks {
  /// Filled with the external-link parts.
  std::vector<CloudDiskBook> cloudDiskBooks;

  /// From an index in IConnections to the saved id. Filled with the connections part.
  std::map<i32, u32> connectionIds;

  /// 0 for a connection that is not saved.
  u32 ConnectionIdOf(i32 index) const {
    const auto found = connectionIds.find(index);
    return found == connectionIds.end() ? 0 : found->second;
  }
};

}  // namespace xlsb
