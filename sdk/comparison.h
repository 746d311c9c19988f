// How a value is compared with one bound or two, by a conditional format or a validation.
#pragma once

#include "platform/types.h"

enum class Comparison : u8 {
  None = 0,
  Between = 1,
  NotBetween = 2,
  Equal = 3,
  NotEqual = 4,
  Greater = 5,
  Less = 6,
  GreaterOrEqual = 7,
  LessOrEqual = 8,
};

/// Only Between and NotBetween have an upper bound.
constexpr bool HasTwoBounds(Comparison comparison) {
  return comparison == Comparison::Between || comparison == Comparison::NotBetween;
}
