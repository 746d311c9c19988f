// The XML that holds a package together: its content types and each part's relationships.
#pragma once

#include <map>

#include "sdk/package.h"

namespace host {

class ContentTypes {
 public:
  /// Those of a new package.
  ContentTypes();
  explicit ContentTypes(ByteView xml);

  /// Empty when the package does not say.
  WStr Of(WStrView partName) const;

  void Add(WStrView partName, const WStr& contentType);

  Bytes ToXml() const;

 private:
  struct Override {
    WStr partName;
    WStr contentType;
  };

  // Both by lower-case key.
  std::map<WStr, WStr> byExtension_;
  std::map<WStr, Override> byPartName_;
};

/// No part is filled in.
std::vector<Relationship> ParseRelationships(Bytes xml);

Bytes RelationshipsToXml(std::span<const Relationship> relationships);

}  // namespace host
