// This program counts what its allocator holds, so that a test can bound what a piece of work
// takes at its peak. Only memory from `new` is counted.
#pragma once

#include <cstddef>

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

}  // namespace test
