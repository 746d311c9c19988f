// A sheet's autofilter, sort and conditional formats.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

#include "sdk/auto_filter.h"
#include "sdk/conditional_formats.h"

namespace host {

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

class ConditionalFormats final : public IConditionalFormats {
 public:
  std::span<const ConditionalFormat> All() const override { return formats_; }

  void Add(ConditionalFormat format) override {
    if (!format.ranges.empty() && !format.rules.empty()) formats_.push_back(std::move(format));
  }
  void AddAll(std::vector<ConditionalFormat> formats) override {
    std::erase_if(formats,
                  [](const auto& format) { return format.ranges.empty() || format.rules.empty(); });
    if (formats_.empty()) {
      formats_ = std::move(formats);
      return;
    }
    formats_.reserve(formats_.size() + formats.size());
    std::ranges::move(formats, std::back_inserter(formats_));
  }

 private:
  std::vector<ConditionalFormat> formats_;
};

}  // namespace host
