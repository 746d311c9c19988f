#pragma once

#include <optional>

#include "filter/writer/sheet/sheet_target.h"
#include "sdk/range.h"

namespace xlsb {

class KIgnoredErrorsWriter {
 public:
  explicit KIgnoredErrorsWriter(const SheetTarget& target) : target_(target) {}

  /// Defers the sets that have more ranges than its record may hold.
  void WriteIgnoredErrors();

  /// The deferred sets, as future records.
  void WriteIgnoredErrorsOverflow() const;

 private:
  struct StoredSet {
    u32 flags = 0;
    RangeList ranges;
    std::optional<u32> headerFlags;
    std::optional<u32> rangeFlags;
  };

  const SheetTarget& target_;
  std::vector<StoredSet> deferred_;
};

}  // namespace xlsb
