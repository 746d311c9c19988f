#include "platform/arena.h"

#include <algorithm>
#include <utility>

#include <sys/mman.h>

namespace {

constexpr size_t kPageSize = 4096;
constexpr size_t kFirstBlockSize = 2048;

/// One huge page.
constexpr size_t kLargeBlockSize = 2 << 20;
/// A block is touched far sooner than it is filled, so one in the making keeps ahead; more would
/// only hold memory that a book may never use.
constexpr size_t kBlocksAhead = 1;

/// Anything larger gets a block of its own.
constexpr size_t kLargestCut = kLargeBlockSize / 8;

}  // namespace

Arena::Block Arena::Allocate(size_t size, size_t alignment) {
  void* memory = nullptr;
  if (posix_memalign(&memory, std::max(alignment, sizeof memory), size) != 0)
    throw std::bad_alloc();
  return {static_cast<u8*>(memory), &std::free};
}

Arena::Block Arena::MakeLargeBlock() {
  auto block = Allocate(kLargeBlockSize, kLargeBlockSize);
  madvise(block.get(), kLargeBlockSize, MADV_HUGEPAGE);  // A hint, which may be refused.
  for (size_t offset = 0; offset < kLargeBlockSize; offset += kPageSize) block.get()[offset] = 0;
  return block;
}

void* Arena::do_allocate(size_t size, size_t alignment) {
  if (size > kLargestCut) return blocks_.emplace_back(Allocate(size, alignment)).get();
  while (!next_ || !std::align(alignment, size, next_, left_)) StartBlock();
  left_ -= size;
  return std::exchange(next_, static_cast<u8*>(next_) + size);
}

// Small pieces go with the arena, but a large one has a block of its own, which a list that grows
// by copying would otherwise keep in every size it had.
void Arena::do_deallocate(void* memory, size_t size, size_t /*alignment*/) {
  if (size <= kLargestCut) return;
  const auto own = std::find_if(blocks_.rbegin(), blocks_.rend(),
                                [&](const Block& block) { return block.get() == memory; });
  if (own != blocks_.rend()) blocks_.erase(std::next(own).base());
}

void Arena::StartBlock() {
  blockSize_ = std::clamp(2 * blockSize_, kFirstBlockSize, kLargeBlockSize);
  if (blockSize_ < kLargeBlockSize) {
    blocks_.push_back(Allocate(blockSize_, alignof(std::max_align_t)));
  } else {
    while (ahead_.size() <= kBlocksAhead) ahead_.push_back(std::async(MakeLargeBlock));
    auto ready = std::move(ahead_.front());
    ahead_.pop_front();
    blocks_.push_back(ready.get());
  }
  next_ = blocks_.back().get();
  left_ = blockSize_;
}
