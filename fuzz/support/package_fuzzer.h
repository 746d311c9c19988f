// The entry points of a fuzzer whose inputs are packages. The one source file that includes this
// defines WeightOfPart.
#pragma once

#include "fuzz/support/checks.h"
#include "fuzz/support/part_mutator.h"
#include "tests/support/round_trip.h"

namespace fuzz {

size_t WeightOfPart(std::string_view name);

// libFuzzer follows only the modules that are loaded when it starts.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  test::SharedApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  CheckRoundTrip({data, size});
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(u8* data, size_t size, size_t capacity, unsigned seed) {
  const auto mutated =
      Deliver(MutatePackage({data, size}, WeightOfPart, Dice(seed)), data, capacity);
  return mutated > 0 ? mutated : size;
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const u8* data, size_t size, const u8* donor,
                                            size_t donorSize, u8* out, size_t capacity,
                                            unsigned seed) {
  return Deliver(SplicePackages({data, size}, {donor, donorSize}, WeightOfPart, Dice(seed)), out,
                 capacity);
}

}  // namespace fuzz
