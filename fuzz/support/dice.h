// The chance in a mutation, and the changes that suit any bytes.
#pragma once

#include <functional>
#include <random>

#include "platform/types.h"

namespace fuzz {

/// The same seed gives the same throws, as libFuzzer expects of a mutator.
class Dice {
 public:
  explicit Dice(unsigned seed) : engine_(seed) {}

  size_t Below(size_t limit) { return engine_() % limit; }
  bool OneIn(size_t count) { return Below(count) == 0; }

  /// `items` must not be empty.
  template <class Items>
  auto& OneOf(Items& items) {
    return *std::next(std::begin(items), Below(std::size(items)));
  }

  void DoOneOf(std::initializer_list<std::function<void()>> actions) { OneOf(actions)(); }

 private:
  std::mt19937 engine_;
};

/// One of libFuzzer's own mutations, which learn from the comparisons that the target makes.
void MutateBytes(Bytes& bytes);

/// Hands a mutated input to libFuzzer; returns its size, or 0 when it does not fit.
size_t Deliver(ByteView input, u8* buffer, size_t capacity);

}  // namespace fuzz
