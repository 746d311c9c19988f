// This program counts what its allocator holds, so that a test can bound what a piece of work
// takes at its peak. Only memory from `new` is counted.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include <pugixml.hpp>

namespace test {

size_t LiveBytes();

/// The most that was held since the last reset.
size_t PeakBytes();
void ResetPeak();

/// The bytes that `work` holds at its peak beyond what was held before it.
template <class Work>
size_t PeakOf(Work&& work) {
  const auto before = LiveBytes();
  ResetPeak();
  work();
  return PeakBytes() - before;
}

/// The XML trees take their memory from malloc; this counts them while it lives, which must span
/// the life of every tree that it counts.
class CountedTrees {
 public:
  CountedTrees() {
    pugi::set_memory_management_functions(
        [](size_t size) { return ::operator new(size, std::nothrow); },
        [](void* memory) { ::operator delete(memory); });
  }
  ~CountedTrees() { pugi::set_memory_management_functions(std::malloc, std::free); }
};

}  // namespace test
