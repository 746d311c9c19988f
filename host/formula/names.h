#pragma once

#include <deque>
#include <map>

#include "sdk/names.h"

namespace host {

class Names final : public INames {
 public:
  i32 Count() const override { return static_cast<i32>(names_.size()); }
  const DefinedName& At(i32 index) const override { return names_[Checked(index)]; }
  std::optional<i32> Find(i32 scope, WStrView text) const override;
  i32 Add(DefinedName name) override;
  i32 FindOrAdd(NameRole role, i32 scope, WStrView text) override;
  void SetFormula(i32 index, TokenSpan formula) override;
  void SetComment(i32 index, std::optional<WStr> comment) override;

 private:
  /// The text is in capitals.
  using Key = std::tuple<NameRole, i32, WStr>;

  size_t Checked(i32 index) const;
  std::optional<i32> FindAs(NameRole role, i32 scope, WStrView text) const;

  std::deque<DefinedName> names_;
  std::map<Key, i32> indexes_;
};

}  // namespace host
