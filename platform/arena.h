#pragma once

#include <cstdlib>
#include <deque>
#include <future>
#include <memory_resource>

#include "platform/types.h"

/// Memory for very many small things that all go at once, when the arena does. One thread at a time
/// uses it.
///
/// The first touch of a page costs more than filling it. So an arena that has grown large has its
/// next blocks touched by other threads while the current one is filled.
class Arena final : public std::pmr::memory_resource {
 private:
  using Block = std::unique_ptr<u8, decltype(&std::free)>;

  static Block Allocate(size_t size, size_t alignment);
  static Block MakeLargeBlock();

  void* do_allocate(size_t size, size_t alignment) override;
  void do_deallocate(void* memory, size_t size, size_t alignment) override;
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  void StartBlock();

  std::vector<Block> blocks_;
  std::deque<std::future<Block>> ahead_;
  size_t blockSize_ = 0;
  void* next_ = nullptr;
  size_t left_ = 0;
};
