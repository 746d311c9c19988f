/*
 * Holds the sheets of a workbook and creates the services of book and sheets on first request. The
 * sheets live in one vector by index; two hash tables lead from an upper-case name or a tab id to
 * a place in it, so whatever adds or renames a sheet has to keep them in step. Viewing a service
 * that a sheet lacks goes to an empty one shared through the book, and only GetService gives a
 * sheet its own.
 */
#include "host/workbook/book.h"

#include <algorithm>

#include "host/workbook/services.h"
#include "platform/arena.h"
#include "platform/result.h"
#include "platform/text.h"

namespace host {
namespace {

// References into an unordered_map outlast a rehash, so the slot stays valid even if creating one
// service asks for another. If creation throws, the slot is left null and the next call tries
// again.
template <class Map, class Id, class Owner>
Interface& FindOrCreate(Map& services, Id id, const Owner& owner) {
  auto& service = services[id];
  if (!service) service = CreateService(id, const_cast<Owner&>(owner));
  return *service;
}

size_t HashOfName(WStrView upperName) { return std::hash<WStrView>{}(upperName); }

// The product is taken in 64 bits before the shift, and its upper half fits the 32 bits that a
// Slot keeps.
size_t HashOfTabId(u32 tabId) { return static_cast<size_t>(tabId * 0x9E3779B97F4A7C15U >> 32); }

}  // namespace

Sheet::Sheet(host::Book& book, i32 index, WStr name, u32 tabId)
    : book_(book), index_(index), name_(std::move(name)), tabId_(tabId) {}

IBook& Sheet::Book() const { return book_; }

const WStr& Sheet::CodeName() const {
  static const WStr kNone;
  return codeName_ ? *codeName_ : kNone;
}

void Sheet::SetCodeName(WStrView name) {
  codeName_ = name.empty() ? nullptr : std::make_unique<WStr>(name);
}

std::pmr::memory_resource& Sheet::Memory() const { return book_.Memory(); }

SharedSheetSettings& Sheet::SharedSettings() const { return book_.sharedSettings_; }

Interface& Sheet::GetService(SheetService id) const {
  const auto found = std::ranges::find(services_, id, &decltype(services_)::value_type::first);
  if (found != services_.end()) return *found->second;
  // Created before the list is touched, so that creation may itself add to the list. Growth moves
  // the pointers but not the services, so references handed out stay good.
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

void Book::SheetIndex::Add(size_t hash, u32 place) {
  // Keeps the table at most half full and its size a power of two, which the mask needs: 16 slots
  // take 8 places, and the ninth doubles them to 32.
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old(std::max<size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    for (const auto& slot : old) {
      if (slot.place != kNoPlace) Place(slot);
    }
  }
  Place({static_cast<u32>(hash), place});
  ++used_;
}

void Book::SheetIndex::Place(Slot slot) {
  const auto mask = slots_.size() - 1;
  // Probing stops only at a free slot, so Add has to grow the table before it calls this.
  auto at = slot.hash & mask;
  while (slots_[at].place != kNoPlace) at = (at + 1) & mask;
  slots_[at] = slot;
}

Sheet* Book::FindSheet(WStrView name) const {
  const auto upperName = ToUpper(name);
  const auto place = sheetsByUpperName_.Find(
      HashOfName(upperName), [&](u32 at) { return ToUpper(sheets_[at]->Name()) == upperName; });
  return place ? sheets_[*place].get() : nullptr;
}

Sheet* Book::FindSheetByTabId(u32 tabId) const {
  const auto place = sheetsByTabId_.Find(HashOfTabId(tabId),
                                         [&](u32 at) { return sheets_[at]->TabId() == tabId; });
  return place ? sheets_[*place].get() : nullptr;
}

Sheet& Book::AddSheet(WStrView name, u32 tabId) {
  lastSpareName_ = std::max(lastSpareName_, SheetCount());
  lastSpareTabId_ = std::max<u32>(lastSpareTabId_, SheetCount());
  // A name that is empty or taken is replaced, not refused, and so is an id that is 0 or taken.
  // The counters start no lower than the sheet count: with three sheets and no spare name used
  // yet, the first one tried is Sheet4.
  WStr freeName(name);
  while (freeName.empty() || FindSheet(freeName)) freeName = u"Sheet" + IntToText(++lastSpareName_);
  while (tabId == 0 || FindSheetByTabId(tabId)) tabId = ++lastSpareTabId_;

  auto& sheet = *sheets_.emplace_back(
      std::make_unique<host::Sheet>(*this, SheetCount(), std::move(freeName), tabId));
  const auto place = static_cast<u32>(sheets_.size() - 1);
  sheetsByUpperName_.Add(HashOfName(ToUpper(sheet.Name())), place);
  sheetsByTabId_.Add(HashOfTabId(tabId), place);
  return sheet;
}

void Book::RenameSheet(i32 index, WStrView name) {
  auto& sheet = Sheet(index);
  // The sheet may hold the name itself, which lets a rename change no more than its case.
  const auto* holder = FindSheet(name);
  if (name.empty() || (holder && holder != &sheet)) Throw(E_INVALIDARG);
  sheet.name_ = name;
  // Renamed seldom, so that the index is made anew.
  sheetsByUpperName_.Clear();
  for (size_t at = 0; at < sheets_.size(); ++at) {
    sheetsByUpperName_.Add(HashOfName(ToUpper(sheets_[at]->Name())), static_cast<u32>(at));
  }
}

}  // namespace host
