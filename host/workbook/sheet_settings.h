// The services of a sheet that only keep what they are given.
#pragma once

#include <map>
#include <memory>

#include "host/workbook/book.h"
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

// The settings that a sheet was given are the book's copy where the sheet before it was given the
// same; a sheet given none has those of a new sheet.

class SheetViews final : public ISheetViews {
 public:
  explicit SheetViews(Sheet& sheet) : sheet_(sheet) {}

  std::span<const SheetView> All() const override;
  void Add(SheetView view) override;

 private:
  Sheet& sheet_;
  std::shared_ptr<const std::vector<SheetView>> shared_;
  // Of a sheet in more than one window, which has a list of its own.
  std::vector<SheetView> own_;
};

class SheetSettings final : public ISheetProperties {
 public:
  explicit SheetSettings(Sheet& sheet) : sheet_(sheet) {}

  const SheetProperties& Properties() const override;
  void SetProperties(const SheetProperties& properties) override;

 private:
  Sheet& sheet_;
  std::shared_ptr<const SheetProperties> properties_;
};

class PageSetup final : public IPageSetup {
 public:
  explicit PageSetup(Sheet& sheet) : sheet_(sheet) {}

  const PrintSettings& Settings() const override;
  void SetSettings(PrintSettings settings) override;

 private:
  Sheet& sheet_;
  std::shared_ptr<const PrintSettings> settings_;
};

class SheetLocks final : public ISheetProtection {
 public:
  explicit SheetLocks(Sheet& sheet) : sheet_(sheet) {}

  const SheetProtection& Protection() const override;
  void SetProtection(const SheetProtection& protection) override;

  std::span<const ProtectedRange> ProtectedRanges() const override;
  void AddProtectedRange(ProtectedRange range) override;

  const SheetRights& Rights() const override;
  void SetRights(SheetRights rights) override;

  void SetRangeRights(const WStr& title, RangeRights rights) override;

 private:
  /// What few sheets have.
  struct Grants {
    SheetRights rights;
    std::vector<ProtectedRange> ranges;
    std::map<WStr, size_t> rangesByTitle;
  };

  Grants& OwnGrants();

  Sheet& sheet_;
  std::shared_ptr<const SheetProtection> protection_;
  std::unique_ptr<Grants> grants_;
};

}  // namespace host
