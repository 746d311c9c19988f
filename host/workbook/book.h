#pragma once

#include <memory>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/workbook/shared_settings.h"
#include "sdk/workbook.h"

namespace host {

class Book;

class Sheet final : public ISheet {
 public:
  Sheet(host::Book& book, i32 index, WStr name, u32 tabId);

  IBook& Book() const override;
  i32 Index() const override { return index_; }
  u32 TabId() const override { return tabId_; }
  const WStr& Name() const override { return name_; }
  SheetKind Kind() const override { return kind_; }
  void SetKind(SheetKind kind) override { kind_ = kind; }
  SheetVisibility Visibility() const override { return visibility_; }
  void SetVisibility(SheetVisibility visibility) override { visibility_ = visibility; }
  std::optional<u32> StateAsRead() const override { return stateAsRead_; }
  void SetStateAsRead(std::optional<u32> state) override { stateAsRead_ = state; }
  const WStr& CodeName() const override;
  void SetCodeName(WStrView name) override;

  /// The book's.
  std::pmr::memory_resource& Memory() const;
  SharedSheetSettings& SharedSettings() const;

 private:
  friend class host::Book;

  Interface& GetService(SheetService id) const override;
  const Interface& ViewService(SheetService id) const override;

  host::Book& book_;
  i32 index_;
  WStr name_;
  u32 tabId_;
  SheetKind kind_ = SheetKind::Worksheet;
  SheetVisibility visibility_ = SheetVisibility::Visible;
  std::optional<u32> stateAsRead_;
  // Given where the book has macros: a book may have tens of thousands of sheets without one.
  std::unique_ptr<WStr> codeName_;
  // A sheet has few services, if any: a list takes less than a map.
  mutable std::vector<std::pair<SheetService, std::unique_ptr<Interface>>> services_;
};

/// Get also takes the host's own class of a service, which may offer more than its interface.
class Book final : public IBook {
 public:
  Book();

  /// For the many small things that last as long as the book. Nothing is given back before then.
  std::pmr::memory_resource& Memory() const { return *memory_; }

  const WStr& FileName() const override { return fileName_; }
  void SetFileName(WStrView name) { fileName_ = name; }

  i32 SheetCount() const override { return static_cast<i32>(sheets_.size()); }
  host::Sheet& Sheet(i32 index) const override;
  host::Sheet* FindSheet(WStrView name) const override;
  host::Sheet* FindSheetByTabId(u32 tabId) const override;
  host::Sheet& AddSheet(WStrView name, u32 tabId) override;

  /// Throws E_INVALIDARG for a name that is empty or another sheet's.
  void RenameSheet(i32 index, WStrView name);

 private:
  friend class host::Sheet;

  Interface& GetService(BookService id) const override;
  const Interface& ViewService(BookService id) const override { return GetService(id); }

  /// Shared by the sheets that have none of their own yet, so that a sheet costs what it holds.
  const Interface& EmptySheetService(SheetService id, const host::Sheet& asking) const;

  std::unique_ptr<std::pmr::memory_resource> memory_;
  WStr fileName_;
  // Before the sheets, whose services may use the book's until they are gone.
  mutable std::unordered_map<BookService, std::unique_ptr<Interface>> services_;
  mutable std::unordered_map<SheetService, std::unique_ptr<Interface>> emptySheetServices_;
  SharedSheetSettings sharedSettings_;
  std::vector<std::unique_ptr<host::Sheet>> sheets_;
  // By the hash of the upper-case name, which costs less than the name.
  /// The places in `sheets_` of the sheets, by a hash of something of each, in a table at most
  /// half full: a book may have tens of thousands of sheets, which a map would give a node each.
  class SheetIndex {
   public:
    void Add(size_t hash, u32 place);
    /// The first place with that hash for which `matches` holds.
    template <class Matches>
    std::optional<u32> Find(size_t hash, Matches&& matches) const {
      if (slots_.empty()) return std::nullopt;
      const auto mask = slots_.size() - 1;
      for (auto at = hash & mask; slots_[at].place != kNoPlace; at = (at + 1) & mask) {
        if (slots_[at].hash == static_cast<u32>(hash) && matches(slots_[at].place)) {
          return slots_[at].place;
        }
      }
      return std::nullopt;
    }
    void Clear() { *this = {}; }

   private:
    static constexpr u32 kNoPlace = UINT32_MAX;
    struct Slot {
      u32 hash = 0;
      u32 place = kNoPlace;
    };
    void Place(Slot slot);

    std::vector<Slot> slots_;
    size_t used_ = 0;
  };
  SheetIndex sheetsByUpperName_;
  SheetIndex sheetsByTabId_;
  // Each search for a free number goes on where the last one ended.
  i32 lastSpareName_ = 0;
  u32 lastSpareTabId_ = 0;
};

}  // namespace host
