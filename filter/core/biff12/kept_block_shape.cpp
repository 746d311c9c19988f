#include "filter/core/biff12/kept_block_shape.h"

#include <vector>

#include "filter/core/biff12/record_sizes.h"

namespace xlsb {

bool IsWellFormedBlock(std::span<const KeptRecord> records, std::span<const RecordRange> blocks) {
  std::vector<RecordType> open;
  for (const auto& record : records) {
    const auto type = static_cast<RecordType>(record.type);
    const auto size = FixedSizeOf(type);
    if (size && record.body.size() != *size) return false;
    for (const auto& block : blocks) {
      if (type == block.begin) {
        open.push_back(block.end);
      } else if (type == block.end) {
        if (open.empty() || open.back() != type) return false;
        open.pop_back();
      }
    }
  }
  return open.empty();
}

}  // namespace xlsb
