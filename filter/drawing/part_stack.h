#pragma once

#include <vector>

#include "sdk/drawing_helpers.h"

namespace xlsb {

/// The stack of parts of a helper that implements `Helper`.
template <class Helper>
class KPartStack : public Helper {
 public:
  void PushPart(OpenXmlPart& part) final { parts_.push_back(&part); }

  void PopPart() final {
    if (!parts_.empty()) parts_.pop_back();
  }

  OpenXmlPart* GetCurrentPart() const final { return parts_.empty() ? nullptr : parts_.back(); }

 protected:
  const std::vector<OpenXmlPart*>& Parts() const { return parts_; }

 private:
  std::vector<OpenXmlPart*> parts_;
};

}  // namespace xlsb
