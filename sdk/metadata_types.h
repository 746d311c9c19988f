// The types of metadata that cells and values carry, as a file describes them.
#pragma once

#include <vector>

#include "sdk/service.h"

/// A type of metadata, known by its name.
struct MetadataType {
  WStr name;

  /// What becomes of the metadata when its cell is copied, pasted, merged, shifted and the like.
  u32 flags = 0;

  /// The oldest version of the application that reads the metadata.
  u32 oldestReadingVersion = 0;
};

/// The types that a file described; empty for a new book.
class IMetadataTypes : public Service<BookService::MetadataTypes> {
 public:
  /// By the name as a file spells it; null when there is none.
  virtual const MetadataType* Find(WStrView name) const = 0;

  /// Replaces a type of the same name.
  virtual void Add(MetadataType type) = 0;
};
