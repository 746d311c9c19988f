#include "host/workbook/book.h"

#include <algorithm>

#include "host/workbook/services.h"
#include "platform/arena.h"
#include "platform/result.h"
#include "platform/text.h"

namespace host {
namespace {

template <class Map, class Id, class Owner>
Interface& FindOrCreate(Map& services, Id id, const Owner& owner) {
  auto& service = services[id];
  if (!service) service = CreateService(id, const_cast<Owner&>(owner));
  return *service;
}

template <class Map, class Key>
Sheet* Find(const Map& sheets, const Key& key) {
  const auto found = sheets.find(key);
  return found == sheets.end() ? nullptr : found->second;
}

}  // namespace

Sheet::Sheet(host::Book& book, i32 index, WStr name, u32 tabId)
    : book_(book), index_(index), name_(std::move(name)), tabId_(tabId) {}

IBook& Sheet::Book() const { return book_; }

std::pmr::memory_resource& Sheet::Memory() const { return book_.Memory(); }

SharedSheetSettings& Sheet::SharedSettings() const { return book_.sharedSettings_; }

Interface& Sheet::GetService(SheetService id) const {
  const auto found = std::ranges::find(services_, id, &decltype(services_)::value_type::first);
  if (found != services_.end()) return *found->second;
  auto service = CreateService(id, const_cast<host::Sheet&>(*this));
  return *services_.emplace_back(id, std::move(service)).second;
}

const Interface& Sheet::ViewService(SheetService id) const {
  const auto found = std::ranges::find(services_, id, &decltype(services_)::value_type::first);
  return found != services_.end() ? *found->second : book_.EmptySheetService(id, *this);
}

Book::Book() : memory_(std::make_unique<Arena>()) {}

Interface& Book::GetService(BookService id) const { return FindOrCreate(services_, id, *this); }

// An empty service answers alike for every sheet of its book.
const Interface& Book::EmptySheetService(SheetService id, const host::Sheet& asking) const {
  return FindOrCreate(emptySheetServices_, id, asking);
}

Sheet& Book::Sheet(i32 index) const {
  if (index < 0 || index >= SheetCount()) Throw(E_INVALIDARG);
  return *sheets_[index];
}

Sheet* Book::FindSheet(WStrView name) const {
  const auto upperName = ToUpper(name);
  for (auto [it, end] = sheetsByUpperName_.equal_range(std::hash<WStr>{}(upperName)); it != end;
       ++it) {
    if (ToUpper(it->second->Name()) == upperName) return it->second;
  }
  return nullptr;
}

Sheet* Book::FindSheetByTabId(u32 tabId) const { return Find(sheetsByTabId_, tabId); }

Sheet& Book::AddSheet(WStrView name, u32 tabId) {
  lastSpareName_ = std::max(lastSpareName_, SheetCount());
  lastSpareTabId_ = std::max<u32>(lastSpareTabId_, SheetCount());
  WStr freeName(name);
  while (freeName.empty() || FindSheet(freeName)) freeName = u"Sheet" + IntToText(++lastSpareName_);
  while (tabId == 0 || FindSheetByTabId(tabId)) tabId = ++lastSpareTabId_;

  auto& sheet = *sheets_.emplace_back(
      std::make_unique<host::Sheet>(*this, SheetCount(), std::move(freeName), tabId));
  sheetsByUpperName_.emplace(std::hash<WStr>{}(ToUpper(sheet.Name())), &sheet);
  sheetsByTabId_[tabId] = &sheet;
  return sheet;
}

void Book::RenameSheet(i32 index, WStrView name) {
  auto& sheet = Sheet(index);
  const auto* holder = FindSheet(name);
  if (name.empty() || (holder && holder != &sheet)) Throw(E_INVALIDARG);
  for (auto [it, end] = sheetsByUpperName_.equal_range(std::hash<WStr>{}(ToUpper(sheet.name_)));
       it != end; ++it) {
    if (it->second == &sheet) {
      sheetsByUpperName_.erase(it);
      break;
    }
  }
  sheet.name_ = name;
  sheetsByUpperName_.emplace(std::hash<WStr>{}(ToUpper(name)), &sheet);
}

}  // namespace host
