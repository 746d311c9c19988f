/*
 * Stores a book's names in entries that are only appended, so an index stays valid, and finds them
 * by role, scope and text through a hash table. Add puts the formula in the pool and the rarely
 * used texts in rare_, then Index records the hash and the entry's index in slots_; At joins the
 * parts into a DefinedName again. Lookups ignore case. The setters leave role, scope and text
 * alone, so the slots never need correcting.
 */
#include "host/formula/names.h"

#include <bit>

#include "platform/bits.h"
#include "platform/result.h"
#include "platform/text.h"

namespace host {
namespace {

// Bits 0 to 7 of Entry::bits, written by Add and read by At; the u8 has no bit left for another.
constexpr Flag kHiddenBit{0};
constexpr Flag kMacroBit{1};
constexpr Flag kFunctionBit{2};
constexpr Flag kVisualBasicBit{3};
constexpr Flag kFutureBit{4};
constexpr Flag kMayYieldArrayBit{5};
constexpr Flag kSlicerCacheBit{6};
constexpr Flag kHasFlagsAsReadBit{7};

// Add and FindAs both pass scopes through here, so a name added under kNoSheet is also found under
// kBookScope.
i32 NormalScope(i32 scope) { return scope == kNoSheet ? kBookScope : scope; }

// FNV-1a over the role, the scope and the text in capitals.
u32 HashOf(NameRole role, i32 scope, WStrView upper) {
  u32 hash = 2166136261u;
  const auto mix = [&](u32 value) {
    for (int shift = 0; shift < 32; shift += 8)
      hash = (hash ^ ((value >> shift) & 0xFF)) * 16777619u;
  };
  mix(static_cast<u32>(role));
  mix(static_cast<u32>(scope));
  for (const auto unit : upper) mix(unit);
  return hash;
}

}  // namespace

size_t Names::Checked(i32 index) const {
  if (index < 0 || index >= Count()) Throw(E_INVALIDARG);
  return static_cast<size_t>(index);
}

DefinedName Names::At(i32 index) const {
  const auto& entry = entries_[Checked(index)];
  const auto bit = [&](Flag flag) { return flag.In(entry.bits); };
  DefinedName name{.text = entry.text,
                   .scope = entry.scope,
                   .role = entry.role,
                   .hidden = bit(kHiddenBit),
                   .macro = bit(kMacroBit),
                   .function = bit(kFunctionBit),
                   .visualBasic = bit(kVisualBasicBit),
                   .functionGroup = entry.functionGroup,
                   .future = bit(kFutureBit),
                   .mayYieldArray = bit(kMayYieldArrayBit),
                   .slicerCache = bit(kSlicerCacheBit),
                   .shortcutKey = entry.shortcutKey};
  // A stored 0 can be a value that was read or the lack of one; the bit tells which.
  if (bit(kHasFlagsAsReadBit)) name.flagsAsRead = entry.flagsAsRead;
  if (entry.formula != kNone) formulas_.Read(entry.formula, name.formula);
  if (entry.rare != kNone) {
    const auto& rare = rare_[entry.rare];
    name.comment = rare.comment;
    name.description = rare.description;
    name.helpTopic = rare.helpTopic;
    name.unusedTextAsRead = rare.unusedTextAsRead;
    name.lastUnusedTextAsRead = rare.lastUnusedTextAsRead;
  }
  return name;
}

std::optional<i32> Names::FindAs(NameRole role, i32 scope, WStrView text) const {
  // Without slots the mask would wrap round to the largest size_t and the loop would read a slot
  // that does not exist.
  if (slots_.empty()) return std::nullopt;
  scope = NormalScope(scope);
  const auto upper = ToUpper(text);
  const auto hash = HashOf(role, scope, upper);
  const auto mask = slots_.size() - 1;
  // The slots are not in the order the names were added, so the whole run is looked at.
  std::optional<i32> first;
  // An empty slot ends the run, and there is one because Index keeps the table at most half full.
  for (auto at = hash & mask; slots_[at].index >= 0; at = (at + 1) & mask) {
    const auto index = slots_[at].index;
    // Of equal names the lowest index wins: with two at 3 and 9, 9 is passed over once 3 is found,
    // and 3 replaces 9 if it comes later in the run.
    if (slots_[at].hash != hash || (first && *first < index)) continue;
    const auto& entry = entries_[static_cast<size_t>(index)];
    if (entry.role == role && entry.scope == scope && ToUpper(entry.text) == upper) first = index;
  }
  return first;
}

std::optional<i32> Names::Find(i32 scope, WStrView text) const {
  return FindAs(NameRole::Defined, scope, text);
}

void Names::Index(u32 hash, i32 index) {
  // The new name is in entries_ already. Seven names fit in 16 slots, as (7 + 1) * 2 = 16; the
  // eighth gives 18 and doubles the table to 32. The size stays a power of two, which the masks in
  // FindAs and Place rely on.
  if ((entries_.size() + 1) * 2 > slots_.size()) {
    std::vector<Slot> old(std::max<size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    // A wider mask changes where slots belong, so each is placed anew, by its stored hash and
    // without reading the name.
    for (const auto& slot : old) {
      if (slot.index >= 0) Place(slot);
    }
  }
  Place({hash, index});
}

void Names::Place(Slot slot) {
  const auto mask = slots_.size() - 1;
  auto at = slot.hash & mask;
  while (slots_[at].index >= 0) at = (at + 1) & mask;
  slots_[at] = slot;
}

Names::Rare& Names::RareOf(Entry& entry) {
  if (entry.rare == kNone) {
    entry.rare = static_cast<u32>(rare_.size());
    rare_.emplace_back();
  }
  return rare_[entry.rare];
}

// An equal name is not refused: it gets an entry of its own, which FindAs passes over for the
// earlier one.
i32 Names::Add(DefinedName name) {
  const auto index = Count();
  const auto scope = NormalScope(name.scope);
  // Must come before the text is moved into the entry.
  const auto hash = HashOf(name.role, scope, ToUpper(name.text));
  auto& entry = entries_.emplace_back(Entry{.text = std::move(name.text),
                                            .scope = scope,
                                            .flagsAsRead = name.flagsAsRead.value_or(0),
                                            .functionGroup = name.functionGroup,
                                            .role = name.role,
                                            .shortcutKey = name.shortcutKey});
  entry.bits = static_cast<u8>(
      kHiddenBit.If(name.hidden) | kMacroBit.If(name.macro) | kFunctionBit.If(name.function) |
      kVisualBasicBit.If(name.visualBasic) | kFutureBit.If(name.future) |
      kMayYieldArrayBit.If(name.mayYieldArray) | kSlicerCacheBit.If(name.slicerCache) |
      kHasFlagsAsReadBit.If(name.flagsAsRead.has_value()));
  if (!name.formula.empty()) entry.formula = formulas_.Add(name.formula);
  if (name.comment || name.description || name.helpTopic || name.unusedTextAsRead ||
      name.lastUnusedTextAsRead) {
    RareOf(entry) = {std::move(name.comment), std::move(name.description),
                     std::move(name.helpTopic), std::move(name.unusedTextAsRead),
                     std::move(name.lastUnusedTextAsRead)};
  }
  Index(hash, index);
  return index;
}

i32 Names::FindOrAdd(NameRole role, i32 scope, WStrView text) {
  const auto found = FindAs(role, scope, text);
  return found ? *found : Add({WStr(text), scope, role});
}

void Names::SetFormula(i32 index, TokenSpan formula) {
  auto& entry = entries_[Checked(index)];
  // The entry turns to a new formula in the pool; an empty one is marked by kNone, as in Add.
  entry.formula = formula.empty() ? kNone : formulas_.Add(formula);
}

void Names::SetComment(i32 index, std::optional<WStr> comment) {
  auto& entry = entries_[Checked(index)];
  // Removing a comment that was never there must not create a Rare.
  if (!comment && entry.rare == kNone) return;
  RareOf(entry).comment = std::move(comment);
}

}  // namespace host
