#pragma once

#include <unordered_map>

#include "sdk/strings.h"

namespace host {

class Strings final : public IStrings {
 public:
  StringId Identify(RichText text) override;
  const RichText& String(StringId id) const override;

 private:
  struct Hash {
    size_t operator()(const RichText& text) const;
  };

  std::unordered_map<RichText, StringId, Hash> ids_;
  std::vector<const RichText*> strings_;
};

}  // namespace host
