#include "platform/arena.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

namespace test {
namespace {

TEST(Arena, PiecesAreAlignedAndNeverOverlap) {
  Arena arena;
  std::vector<std::span<u8>> pieces;
  const size_t sizes[] = {1, 24, 5000, 3, 200'000, 600'000};
  for (size_t i = 0; i < 200; ++i) {
    const size_t size = sizes[i % std::size(sizes)];
    const size_t alignment = size_t{1} << (i % 7);
    auto* memory = static_cast<u8*>(arena.allocate(size, alignment));
    ASSERT_EQ(reinterpret_cast<uintptr_t>(memory) % alignment, 0u);
    std::ranges::fill(pieces.emplace_back(memory, size), static_cast<u8>(i));
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    ASSERT_EQ(std::ranges::count(pieces[i], static_cast<u8>(i)), std::ssize(pieces[i])) << i;
  }
}

// A list that grows by copying frees each room it leaves, where the arena gave it a block of its
// own; kept, they took as much again as the list at its largest.
TEST(Arena, GivesBackTheBlocksOfAListThatGrew) {
  const auto mapped = [] { return mallinfo2().hblkhd + mallinfo2().uordblks; };
  const auto before = mapped();
  Arena arena;
  std::pmr::vector<u64> list(&arena);
  constexpr size_t kCount = 4 << 20;
  for (size_t i = 0; i < kCount; ++i) list.push_back(i);
  const auto held = mapped() - before;
  EXPECT_GE(held, kCount * sizeof(u64));
  EXPECT_LT(held, list.capacity() * sizeof(u64) * 5 / 4);
}

}  // namespace
}  // namespace test
