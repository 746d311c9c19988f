#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"
#include "sdk/ignored_errors.h"

namespace xlsb {

/// Reads the ranges of a sheet in which error checks are off. Each block adds to those before it.
class KIgnoredErrorsReader {
 public:
  explicit KIgnoredErrorsReader(const SheetSource& source) : source_(source) {}

  bool Offer();

 private:
  void OnBrtBeginCellIgnoreECs(FieldCursor) { sets_.clear(); }
  void OnBrtCellIgnoreEC(FieldCursor fields);
  void OnBrtCellIgnoreEC14(FieldCursor fields);
  void OnBrtEndCellIgnoreECs(FieldCursor fields);

  void ApplyIgnoredErrors(u32 flags, RangeList ranges, std::optional<u32> headerFlags = {},
                          std::optional<u32> rangeFlags = {});

  const SheetSource& source_;
  std::vector<IgnoredErrorSet> sets_;
};

}  // namespace xlsb
