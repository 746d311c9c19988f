/*
 * Each distinct text is stored once, as a key of the map, and the vector points at those keys by
 * number, so no entry may be erased.
 */
#pragma once

#include <memory_resource>
#include <unordered_map>

#include "sdk/strings.h"

namespace host {

class Book;

class Strings final : public IStrings {
 public:
  explicit Strings(Book& book);

  StringId Identify(RichText text) override;
  const RichText& String(StringId id) const override;
  void Reserve(size_t count) override;

 private:
  struct Hash {
    size_t operator()(const RichText& text) const;
  };

  std::pmr::unordered_map<RichText, StringId, Hash> ids_;
  std::vector<const RichText*> strings_;
};

}  // namespace host
