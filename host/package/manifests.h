// The XML that holds a package together: its content types and each part's relationships.
#pragma once

#include <map>

#include "platform/stream.h"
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

  /// Writes the part, element by element, so that no copy of it all is held.
  void Write(IStream& target) const;

 private:
  struct Override {
    // Empty when it is the key, as it mostly is.
    WStr partName;
    // Of `contentTypes_`: a package has few, and may name them for each of many parts.
    u32 contentType;
  };

  u32 Shared(const WStr& contentType);

  // Both by lower-case key.
  std::map<WStr, WStr> byExtension_;
  std::map<WStr, Override> byPartName_;
  std::vector<WStr> contentTypes_;
};

/// No part is filled in.
std::vector<Relationship> ParseRelationships(Bytes xml);

/// Writes the part, element by element, so that no copy of it all is held.
void WriteRelationships(std::span<const Relationship> relationships, IStream& target);

}  // namespace host
