/*
 * Keeps parts in the order of their adding, for the service that Id names.
 */
#pragma once

#include "sdk/kept_parts.h"

namespace host {

template <auto Id>
class KeptParts final : public IKeptParts<Id> {
 public:
  // Valid until the next Add, which may move the list.
  std::span<const KeptPart> Parts() const override { return parts_; }
  void Add(KeptPart part) override { parts_.push_back(std::move(part)); }

 private:
  std::vector<KeptPart> parts_;
};

using PackageKeptParts = KeptParts<BookService::PackageKeptParts>;
using BookKeptParts = KeptParts<BookService::KeptParts>;
using SheetKeptParts = KeptParts<SheetService::KeptParts>;

}  // namespace host
