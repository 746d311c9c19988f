// Opens and saves packages with changes in their XML: VML and drawings most of all.

#include "fuzz/support/package_fuzzer.h"

size_t fuzz::WeightOfPart(std::string_view name) {
  constexpr size_t kWeightOfDrawings = 8;
  if (!name.ends_with(".xml") && !name.ends_with(".vml")) return 0;
  return name.starts_with("xl/drawings/") ? kWeightOfDrawings : 1;
}
