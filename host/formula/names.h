#pragma once

#include <deque>

#include "host/formula/formula_pool.h"
#include "sdk/names.h"

namespace host {

/// A book may have hundreds of thousands of names, so each is held in a few words: its formula in
/// a pool, and what few names have (a comment, what the wizard shows) apart.
class Names final : public INames {
 public:
  i32 Count() const override { return static_cast<i32>(entries_.size()); }
  DefinedName At(i32 index) const override;
  const WStr& TextOf(i32 index) const override { return entries_[Checked(index)].text; }
  NameRole RoleOf(i32 index) const override { return entries_[Checked(index)].role; }
  i32 ScopeOf(i32 index) const override { return entries_[Checked(index)].scope; }
  std::optional<i32> Find(i32 scope, WStrView text) const override;
  i32 Add(DefinedName name) override;
  i32 FindOrAdd(NameRole role, i32 scope, WStrView text) override;
  void SetFormula(i32 index, TokenSpan formula) override;
  void SetComment(i32 index, std::optional<WStr> comment) override;

 private:
  static constexpr u32 kNone = UINT32_MAX;

  struct Entry {
    WStr text;
    i32 scope = kBookScope;
    FormulaPool::Id formula = kNone;
    u32 flagsAsRead = 0;
    /// In rare_, or kNone.
    u32 rare = kNone;
    u16 functionGroup = 0;
    NameRole role = NameRole::Defined;
    u8 shortcutKey = 0;
    /// The members of DefinedName that are bools, and whether flagsAsRead holds a value.
    u8 bits = 0;
  };

  struct Rare {
    std::optional<WStr> comment;
    std::optional<WStr> description;
    std::optional<WStr> helpTopic;
    std::optional<WStr> unusedTextAsRead;
    std::optional<WStr> lastUnusedTextAsRead;
  };

  /// A slot of the index: the hash of a name's role, scope and text in capitals, and its index.
  struct Slot {
    u32 hash = 0;
    i32 index = -1;
  };

  size_t Checked(i32 index) const;
  std::optional<i32> FindAs(NameRole role, i32 scope, WStrView text) const;
  Rare& RareOf(Entry& entry);
  void Index(u32 hash, i32 index);
  void Place(Slot slot);

  std::deque<Entry> entries_;
  std::deque<Rare> rare_;
  FormulaPool formulas_;
  /// Open addressing, at most half full.
  std::vector<Slot> slots_;
};

}  // namespace host
