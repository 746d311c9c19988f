#include "host/formula/external_books.h"

#include "platform/result.h"
#include "platform/text.h"

namespace host {

size_t ExternalBooks::IndexOf(i32 number) const {
  if (number < 1 || number > Count()) Throw(E_INVALIDARG);
  return static_cast<size_t>(number - 1);
}

i32 ExternalBooks::Add(ExternalBook book) {
  const auto& names = books_.emplace_back(std::move(book)).names;
  for (i32 index = 0; index < std::ssize(names); ++index) {
    nameIndexes_.emplace(NameKey(Count(), names[index].scope, ToUpper(names[index].text)), index);
  }
  return Count();
}

i32 ExternalBooks::FindOrAddName(i32 number, i32 scope, WStrView text) {
  auto& names = books_[IndexOf(number)].names;
  const auto [entry, added] =
      nameIndexes_.emplace(NameKey(number, scope, ToUpper(text)), names.size());
  if (added) names.push_back({WStr(text), scope});
  return entry->second;
}

}  // namespace host
