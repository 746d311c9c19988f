/*
 * Takes 200 blocks of mixed sizes and alignments from one arena and fills each with its own index,
 * which fits a byte. The fills are checked only after the last block is taken, so that a late
 * overlap shows too.
 */
#include "platform/arena.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace test
