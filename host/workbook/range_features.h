// A sheet's autofilter and sort.
#pragma once

#include "sdk/auto_filter.h"

namespace host {

// Keeps a sheet's filter and its sort as optionals that stay empty until one is set, so a reader
// can tell none from a default one; setting again replaces the former.
class SheetAutoFilter final : public ISheetAutoFilter {
 public:
  const std::optional<AutoFilter>& Filter() const override { return filter_; }
  void SetFilter(AutoFilter filter) override { filter_ = std::move(filter); }

 private:
  std::optional<AutoFilter> filter_;
};

class SheetSort final : public ISheetSort {
 public:
  const std::optional<SortState>& Sort() const override { return sort_; }
  void SetSort(SortState sort) override { sort_ = std::move(sort); }

 private:
  std::optional<SortState> sort_;
};

}  // namespace host
