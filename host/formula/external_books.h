#pragma once

#include <deque>
#include <map>

#include "sdk/external_books.h"

namespace host {

class ExternalBooks final : public IExternalBooks {
 public:
  i32 Count() const override { return static_cast<i32>(books_.size()); }
  const ExternalBook& At(i32 number) const override { return books_[IndexOf(number)]; }
  i32 Add(ExternalBook book) override;
  i32 FindOrAddName(i32 number, i32 scope, WStrView text) override;
  void SetCloudFile(i32 number, const CloudFile& file) override {
    books_[IndexOf(number)].cloudFile = file;
  }
  std::span<const SheetsOfBook> ReferenceOrder() const override { return referenceOrder_; }
  void SetReferenceOrder(std::vector<SheetsOfBook> order) override {
    referenceOrder_ = std::move(order);
  }
  LinkOfThisBook OwnLink() const override { return ownLink_; }
  void SetOwnLink(LinkOfThisBook link) override { ownLink_ = link; }

 private:
  /// The book, the scope and the text in capitals.
  using NameKey = std::tuple<i32, i32, WStr>;

  size_t IndexOf(i32 number) const;

  std::deque<ExternalBook> books_;
  std::map<NameKey, i32> nameIndexes_;
  std::vector<SheetsOfBook> referenceOrder_;
  LinkOfThisBook ownLink_;
};

}  // namespace host
