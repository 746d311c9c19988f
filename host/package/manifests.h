// The XML that holds a package together: its content types and each part's relationships.
#pragma once

#include <functional>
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
  u32 Shared(const WStr& contentType);
  void SetOverride(const WStr& key, WStrView partName, const WStr& contentType);

  // All by lower-case key.
  std::map<WStr, WStr> byExtension_;
  // Of `contentTypes_`: a package has few, and may name them for each of many parts.
  std::map<WStr, u32> byPartName_;
  // Only of the names that are not in lower case, as most are.
  std::map<WStr, WStr> spelledNames_;
  std::vector<WStr> contentTypes_;
};

/// No part is filled in. Each type is the one that `shared` gives for it, which outlives them.
std::vector<Relationship> ParseRelationships(Bytes xml,
                                             const std::function<WStrView(const WStr&)>& shared);

/// Writes the part, element by element, so that no copy of it all is held.
void WriteRelationships(std::span<const Relationship> relationships, IStream& target);

}  // namespace host
