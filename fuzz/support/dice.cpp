/*
 * Lets libFuzzer mutate a byte vector in place, and copies a finished input out only when it fits
 * whole.
 */
#include "fuzz/support/dice.h"

#include <algorithm>

extern "C" size_t LLVMFuzzerMutate(u8* data, size_t size, size_t capacity);

namespace fuzz {

void MutateBytes(Bytes& bytes) {
  constexpr size_t kMaxGrowth = 32;
  const auto size = bytes.size();
  // The room comes first, as LLVMFuzzerMutate cannot enlarge the vector itself.
  bytes.resize(size + kMaxGrowth);
  bytes.resize(LLVMFuzzerMutate(bytes.data(), size, bytes.size()));
}

size_t Deliver(ByteView input, u8* buffer, size_t capacity) {
  if (input.size() > capacity) return 0;
  std::copy(input.begin(), input.end(), buffer);
  return input.size();
}

}  // namespace fuzz
