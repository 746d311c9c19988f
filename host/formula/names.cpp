#include "host/formula/names.h"

#include "platform/result.h"
#include "platform/text.h"

namespace host {
namespace {

i32 NormalScope(i32 scope) { return scope == kNoSheet ? kBookScope : scope; }

}  // namespace

size_t Names::Checked(i32 index) const {
  if (index < 0 || index >= Count()) Throw(E_INVALIDARG);
  return static_cast<size_t>(index);
}

std::optional<i32> Names::FindAs(NameRole role, i32 scope, WStrView text) const {
  const auto found = indexes_.find({role, NormalScope(scope), ToUpper(text)});
  if (found == indexes_.end()) return std::nullopt;
  return found->second;
}

std::optional<i32> Names::Find(i32 scope, WStrView text) const {
  return FindAs(NameRole::Defined, scope, text);
}

i32 Names::Add(DefinedName name) {
  const auto index = Count();
  name.scope = NormalScope(name.scope);
  indexes_.emplace(Key(name.role, name.scope, ToUpper(name.text)), index);
  names_.push_back(std::move(name));
  return index;
}

i32 Names::FindOrAdd(NameRole role, i32 scope, WStrView text) {
  const auto found = FindAs(role, scope, text);
  return found ? *found : Add({WStr(text), scope, role});
}

void Names::SetFormula(i32 index, TokenSpan formula) {
  names_[Checked(index)].formula.assign(formula.begin(), formula.end());
}

void Names::SetComment(i32 index, std::optional<WStr> comment) {
  names_[Checked(index)].comment = std::move(comment);
}

}  // namespace host
