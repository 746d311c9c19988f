#pragma once

#include <map>
#include <optional>

#include "platform/types.h"

namespace xlsb {

/// How the file being read names the workbooks and data sources outside it.
struct ImportedLinks {
  /// From the target of a link, as it is stored, to the number in IExternalBooks.
  std::map<WStr, i32> booksByTarget;

  /// From a connection's id to its index in IConnections.
  std::map<u32, i32> connections;

  std::optional<i32> FindConnection(u32 id) const {
    const auto found = connections.find(id);
    return found == connections.end() ? std::nullopt : std::optional(found->second);
  }
};

}  // namespace xlsb
