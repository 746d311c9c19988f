// The host's further settings for drop-down lists. A validation names its own by a uuid.
#pragma once

#include <map>

#include "sdk/bool_spelling.h"
#include "sdk/format.h"
#include "sdk/service.h"

struct ValidationExtension {
  WStr uuid;
  bool allowsSeveral = false;
  bool showsColors = false;
  BoolSpelling allowsSeveralAsSpelt = BoolSpelling::Absent;
  BoolSpelling showsColorsAsSpelt = BoolSpelling::Absent;
  /// By the place of an item in the list.
  std::map<u32, XlsbColor> itemColors;

  /// It came from a file. The records of validations hold no uuid, so it counts as in use.
  bool loaded = false;
  /// It lasts only as long as the book is open.
  bool temporary = false;
};

class IValidationExtensions : public Service<BookService::ValidationExtensions> {
 public:
  /// In the order of adding; valid until one is added. Of two with one uuid the later holds.
  virtual std::span<const ValidationExtension> All() const = 0;
  virtual void Add(ValidationExtension extension) = 0;
};
