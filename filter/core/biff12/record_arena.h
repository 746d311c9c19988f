// Records kept as they were read, for a reader that decodes them once what they refer to exists.
#pragma once

#include <algorithm>
#include <deque>

#include "platform/types.h"
#include "sdk/results.h"

namespace xlsb {

/// A part may hold hundreds of thousands of such records, so they lie end to end in chunks that
/// grow without copying what they hold. A view lasts until Clear.
class RecordArena {
 public:
  /// Its index.
  size_t Add(ByteView record) {
    if (record.size() > UINT32_MAX) Throw(kLimitExceeded);
    if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < record.size()) {
      if (chunks_.size() == UINT32_MAX) Throw(kLimitExceeded);
      chunks_.emplace_back().reserve(std::max(kChunkSize, record.size()));
    }
    auto& chunk = chunks_.back();
    places_.push_back({static_cast<u32>(chunks_.size() - 1), static_cast<u32>(chunk.size()),
                       static_cast<u32>(record.size())});
    chunk.insert(chunk.end(), record.begin(), record.end());
    return places_.size() - 1;
  }

  ByteView operator[](size_t index) const {
    const auto& place = places_[index];
    return ByteView(chunks_[place.chunk]).subspan(place.start, place.size);
  }

  size_t Size() const { return places_.size(); }

  void Clear() {
    chunks_.clear();
    places_.clear();
  }

 private:
  static constexpr size_t kChunkSize = size_t{1} << 18;

  struct Place {
    u32 chunk;
    u32 start;
    u32 size;
  };

  std::vector<Bytes> chunks_;
  std::deque<Place> places_;
};

}  // namespace xlsb
