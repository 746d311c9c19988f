// Blocks that a save gives back as they were read must be blocks that the next reader can follow.
#pragma once

#include <span>
#include <vector>

#include "filter/core/biff12/record_group.h"
#include "sdk/foreign_blocks.h"

namespace xlsb {

/// Follows records one at a time: whether each of the `blocks` that opens among them is closed by
/// its own end record, inside any block that holds it, and each record of a fixed size has that
/// size. The blocks are among kBlockFrames, and must outlive this.
class KBlockShape {
 public:
  explicit KBlockShape(std::span<const RecordRange> blocks) : blocks_(blocks) {}

  void Follow(RecordType type, size_t size);
  bool IsWellFormed() const { return wellFormed_ && open_.empty(); }

 private:
  std::span<const RecordRange> blocks_;
  std::vector<RecordType> open_;
  bool wellFormed_ = true;
};

/// Whether `records` are of a KBlockShape that is well formed.
bool IsWellFormedBlock(std::span<const KeptRecord> records, std::span<const RecordRange> blocks);

}  // namespace xlsb
