/*
 * Numbers distinct texts from 0 in the order they first come; a text seen before gets its old
 * number back.
 */
#include "host/workbook/strings.h"

#include "host/workbook/book.h"
#include "platform/result.h"

namespace host {

Strings::Strings(Book& book) : ids_(&book.Memory()) {}

size_t Strings::Hash::operator()(const RichText& text) const {
  constexpr size_t kMultiplier = 1'000'003;
  size_t hash = std::hash<WStr>()(text.text);
  for (const auto& run : text.runs) {
    hash = (hash * kMultiplier + run.start) * kMultiplier + run.font;
  }
  return hash;
}

StringId Strings::Identify(RichText text) {
  const auto [entry, added] = ids_.try_emplace(std::move(text), strings_.size());
  // A map's keys stay at their address when it rehashes, so the pointer holds as the map grows.
  // The number was taken before this push, so it is the pointer's index.
  if (added) strings_.push_back(&entry->first);
  return entry->second;
}

void Strings::Reserve(size_t count) {
  ids_.reserve(ids_.size() + count);
  strings_.reserve(strings_.size() + count);
}

const RichText& Strings::String(StringId id) const {
  if (id >= strings_.size()) Throw(E_INVALIDARG);
  return *strings_[id];
}

}  // namespace host
