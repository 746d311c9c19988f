// Records of other programs, which a part holds for them and which nothing here interprets.
#pragma once

#include <vector>

#include "platform/types.h"

/// A record that the filter keeps for the host without reading it.
struct KeptRecord {
  u16 type = 0;
  Bytes body;

  friend bool operator==(const KeptRecord&, const KeptRecord&) = default;
};

/// A block of records that another program keeps for itself, which a save gives back as it was.
struct ForeignBlock {
  /// Which program, in which version, reads the block.
  u32 productVersion = 0;
  std::vector<KeptRecord> records;

  friend bool operator==(const ForeignBlock&, const ForeignBlock&) = default;
};
