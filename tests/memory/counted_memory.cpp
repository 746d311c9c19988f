/*
 * Routes new and delete through malloc and free, adding each block's usable size to an atomic
 * total, subtracting it on release, and recording the highest total.
 */
#include "tests/memory/counted_memory.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

std::atomic<size_t> liveBytes = 0;
std::atomic<size_t> peakBytes = 0;

void* Counted(void* memory) {
  if (!memory) throw std::bad_alloc();
  const auto live = liveBytes += malloc_usable_size(memory);
  // A failed exchange reloads peak, so the loop ends once another thread stored a higher one.
  for (auto peak = peakBytes.load(); live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
  }
  return memory;
}

}  // namespace

void* operator new(size_t size) { return Counted(std::malloc(size)); }
void* operator new[](size_t size) { return Counted(std::malloc(size)); }
void operator delete(void* memory) noexcept {
  // Must come before the free; a null pointer counts as 0.
  liveBytes -= malloc_usable_size(memory);
  std::free(memory);
}
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, size_t) noexcept { operator delete(memory); }

namespace test {

size_t LiveBytes() { return liveBytes; }
size_t PeakBytes() { return peakBytes; }
// Starting from the live total makes PeakOf give 0 for work that allocates nothing.
void ResetPeak() { peakBytes = liveBytes.load(); }

}  // namespace test
