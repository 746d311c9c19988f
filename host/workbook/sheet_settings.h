// The services of a sheet that only keep what they are given.
#pragma once

#include <map>

#include "sdk/custom_sheet_views.h"
#include "sdk/ignored_errors.h"
#include "sdk/page_setup.h"
#include "sdk/sheet_properties.h"
#include "sdk/sheet_protection.h"
#include "sdk/sheet_views.h"
#include "sdk/sparklines.h"
#include "sdk/validations.h"

namespace host {

template <class ListInterface, class Item>
class ItemList final : public ListInterface {
 public:
  std::span<const Item> All() const override { return items_; }
  void Add(Item item) override { items_.push_back(std::move(item)); }

 private:
  std::vector<Item> items_;
};

using SheetViews = ItemList<ISheetViews, SheetView>;
using CustomSheetViews = ItemList<ICustomSheetViews, CustomSheetView>;
using CustomSheetProperties = ItemList<ICustomSheetProperties, CustomSheetProperty>;
using IgnoredErrors = ItemList<IIgnoredErrors, IgnoredErrorSet>;
using SparklineGroups = ItemList<ISparklineGroups, SparklineGroup>;

class Validations final : public IValidations {
 public:
  std::span<const DataValidationDesc> All() const override { return items_; }
  void Add(DataValidationDesc item) override { items_.push_back(std::move(item)); }
  void Reserve(size_t count) override { items_.reserve(items_.size() + count); }

  const ValidationPromptBox& PromptBox() const override { return box_; }
  void SetPromptBox(const ValidationPromptBox& box) override { box_ = box; }

 private:
  std::vector<DataValidationDesc> items_;
  ValidationPromptBox box_;
};

class SheetSettings final : public ISheetProperties {
 public:
  const SheetProperties& Properties() const override { return properties_; }
  void SetProperties(const SheetProperties& properties) override { properties_ = properties; }

 private:
  SheetProperties properties_;
};

class PageSetup final : public IPageSetup {
 public:
  const PrintSettings& Settings() const override { return settings_; }
  void SetSettings(PrintSettings settings) override { settings_ = std::move(settings); }

 private:
  PrintSettings settings_;
};

class SheetLocks final : public ISheetProtection {
 public:
  const SheetProtection& Protection() const override { return protection_; }
  void SetProtection(const SheetProtection& protection) override { protection_ = protection; }

  std::span<const ProtectedRange> ProtectedRanges() const override { return ranges_; }

  void AddProtectedRange(ProtectedRange range) override {
    rangesByTitle_.emplace(range.title, ranges_.size());
    ranges_.push_back(std::move(range));
  }

  const SheetRights& Rights() const override { return rights_; }
  void SetRights(SheetRights rights) override { rights_ = std::move(rights); }

  void SetRangeRights(const WStr& title, RangeRights rights) override {
    const auto found = rangesByTitle_.find(title);
    if (found != rangesByTitle_.end()) ranges_[found->second].rights = std::move(rights);
  }

 private:
  SheetProtection protection_;
  SheetRights rights_;
  std::vector<ProtectedRange> ranges_;
  std::map<WStr, size_t> rangesByTitle_;
};

}  // namespace host
