// What a book's arena holds of a list that grew.
#include <memory_resource>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

#include "platform/arena.h"

namespace test {
namespace {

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
