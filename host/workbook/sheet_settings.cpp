/*
 * Keeps a sheet's settings as pointers to constant objects that other sheets may hold too, so a
 * setter swaps the pointer and never writes through it. Ranges and rights are the sheet's own, in
 * a Grants made when the first is added.
 */
#include "host/workbook/sheet_settings.h"

namespace host {
namespace {

template <class Setting>
const Setting& OrNone(const std::shared_ptr<const Setting>& setting) {
  // Static, so that the reference returned stays good after the call.
  static const Setting none{};
  return setting ? *setting : none;
}

}  // namespace

std::span<const SheetView> SheetViews::All() const {
  if (shared_) return *shared_;
  return own_;
}

void SheetViews::Add(SheetView view) {
  if (!shared_ && own_.empty()) {
    std::vector<SheetView> views;
    views.push_back(std::move(view));
    shared_ = sheet_.SharedSettings().Share(std::move(views));
    return;
  }
  // All() prefers shared_, so it is cleared in the same step as its list is copied to own_. The
  // shared list itself stays as it was for the other sheets.
  if (shared_) own_ = *std::exchange(shared_, nullptr);
  own_.push_back(std::move(view));
}

const SheetProperties& SheetSettings::Properties() const { return OrNone(properties_); }

void SheetSettings::SetProperties(const SheetProperties& properties) {
  properties_ = sheet_.SharedSettings().Share(properties);
}

const PrintSettings& PageSetup::Settings() const { return OrNone(settings_); }

void PageSetup::SetSettings(PrintSettings settings) {
  settings_ = sheet_.SharedSettings().Share(std::move(settings));
}

const SheetProtection& SheetLocks::Protection() const { return OrNone(protection_); }

void SheetLocks::SetProtection(const SheetProtection& protection) {
  protection_ = sheet_.SharedSettings().Share(protection);
}

std::span<const ProtectedRange> SheetLocks::ProtectedRanges() const {
  if (!grants_) return {};
  return grants_->ranges;
}

void SheetLocks::AddProtectedRange(ProtectedRange range) {
  auto& grants = OwnGrants();
  // The size before the push is the new range's index. A repeated title keeps its first index, so
  // SetRangeRights reaches the first range of that title.
  grants.rangesByTitle.emplace(range.title, grants.ranges.size());
  grants.ranges.push_back(std::move(range));
}

const SheetRights& SheetLocks::Rights() const {
  static const SheetRights none{};
  return grants_ ? grants_->rights : none;
}

void SheetLocks::SetRights(SheetRights rights) { OwnGrants().rights = std::move(rights); }

void SheetLocks::SetRangeRights(const WStr& title, RangeRights rights) {
  // Rights for a title not yet added are dropped, so ranges have to come first.
  if (!grants_) return;
  const auto found = grants_->rangesByTitle.find(title);
  if (found != grants_->rangesByTitle.end())
    grants_->ranges[found->second].rights = std::move(rights);
}

SheetLocks::Grants& SheetLocks::OwnGrants() {
  if (!grants_) grants_ = std::make_unique<Grants>();
  return *grants_;
}

}  // namespace host
