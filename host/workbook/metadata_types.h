#pragma once

#include "sdk/metadata_types.h"

namespace host {

/// A file describes a handful of types, so a list is searched.
class MetadataTypes final : public IMetadataTypes {
 public:
  const MetadataType* Find(WStrView name) const override;
  void Add(MetadataType type) override;

 private:
  std::vector<MetadataType> types_;
};

}  // namespace host
