/*
 * Checks records by size and by nesting: a begin record pushes the end it expects, and an end
 * record must find itself on top of that stack. A failure lasts, so the records go through Follow
 * in order and the answer is asked for once, after the last.
 */
#include "filter/core/biff12/kept_block_shape.h"

#include "filter/core/biff12/block_frames.h"
#include "filter/core/biff12/record_sizes.h"

namespace xlsb {

void KBlockShape::Follow(RecordType type, size_t size) {
  const auto fixedSize = FixedSizeOf(type);
  wellFormed_ &= !fixedSize || size == *fixedSize;
  // Most records frame nothing, and a part may have millions of them.
  if (!IsBlockFrame(type)) return;
  for (const auto& block : blocks_) {
    if (type == block.begin) {
      open_.push_back(block.end);
    } else if (type == block.end) {
      // For begin A, begin B, end A, the top is the end of B, so the check fails.
      wellFormed_ &= !open_.empty() && open_.back() == type;
      if (!open_.empty()) open_.pop_back();
    }
  }
}

bool IsWellFormedBlock(std::span<const KeptRecord> records, std::span<const RecordRange> blocks) {
  KBlockShape shape(blocks);
  for (const auto& record : records) {
    shape.Follow(static_cast<RecordType>(record.type), record.body.size());
  }
  return shape.IsWellFormed();
}

}  // namespace xlsb
