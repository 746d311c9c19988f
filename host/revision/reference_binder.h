#pragma once

#include <map>
#include <tuple>

#include "sdk/reference_binder.h"

class IBook;

namespace host {

/// Other books get entries of their own, which no save turns into links.
class ReferenceBinder final : public IReferenceBinder {
 public:
  explicit ReferenceBinder(IBook& book) : book_(book) {}

  WStr SheetNameOf(u16 tabId) const override;
  void BindReference(RefToken& ref, const ReferenceNames& place) override;
  NameToken BindName(const ReferenceNames& scope, WStrView text) override;

 private:
  /// The number of a book that has just the sheets of `place`.
  i32 ExternalBookOf(const ReferenceNames& place);

  IBook& book_;
  std::map<std::tuple<WStr, WStr, WStr>, i32> externalBooks_;
};

}  // namespace host
