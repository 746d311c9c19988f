/*
 * Keeps one type for each name; adding a known name overwrites it in place.
 */
#include "host/workbook/metadata_types.h"

#include <algorithm>

namespace host {

const MetadataType* MetadataTypes::Find(WStrView name) const {
  const auto found = std::ranges::find(types_, name, &MetadataType::name);
  // Points into the vector, so it may dangle once Add appends.
  return found != types_.end() ? &*found : nullptr;
}

void MetadataTypes::Add(MetadataType type) {
  const auto found = std::ranges::find(types_, type.name, &MetadataType::name);
  if (found != types_.end()) {
    *found = std::move(type);
  } else {
    types_.push_back(std::move(type));
  }
}

}  // namespace host
