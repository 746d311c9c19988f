// The XML that holds a package together: its content types and each part's relationships.
#pragma once

#include <functional>
#include <map>

#include "platform/stream.h"
#include "sdk/package.h"

namespace host {

class Part;

/// Those of an opened package.
class ContentTypes {
 public:
  explicit ContentTypes(ByteView xml);

  /// Empty when the package does not say.
  WStr Of(WStrView partName) const;

 private:
  u32 Shared(const WStr& contentType);

  // All by lower-case key.
  std::map<WStr, WStr> byExtension_;
  // Of `contentTypes_`: a package has few, and may name them for each of many parts.
  std::map<WStr, u32> byPartName_;
  std::vector<WStr> contentTypes_;
};

/// Writes the content types of a new package whose parts, in the order in which they were made,
/// are `parts`, element by element. The parts hold their names and types, which a package of
/// many parts need not hold twice.
void WriteContentTypes(std::span<const std::unique_ptr<Part>> parts, IStream& target);

/// No part is filled in. Each type is the one that `shared` gives for it, which outlives them.
std::vector<Relationship> ParseRelationships(Bytes xml,
                                             const std::function<WStrView(const WStr&)>& shared);

/// Writes the part, element by element, so that no copy of it all is held.
void WriteRelationships(std::span<const Relationship> relationships, IStream& target);

}  // namespace host
