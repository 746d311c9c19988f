// Opens and saves packages with changes in any part, most of all in the records.

#include "fuzz/support/package_fuzzer.h"

size_t fuzz::WeightOfPart(std::string_view name) {
  constexpr size_t kWeightOfRecords = 6;
  return name.ends_with(".bin") ? kWeightOfRecords : 1;
}
