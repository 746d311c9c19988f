#pragma once

#include <vector>

#include "platform/result.h"
#include "platform/scope_exit.h"
#include "sdk/drawing_helpers.h"

namespace xlsb {

/// The parts and the callback in hand, of a helper that implements `Helper`.
template <class Helper, class Callback>
class KHelperState : public Helper {
 public:
  void PushPart(OpenXmlPart& part) final { parts_.push_back(&part); }

  void PopPart() final {
    if (!parts_.empty()) parts_.pop_back();
  }

  OpenXmlPart* GetCurrentPart() const final { return parts_.empty() ? nullptr : parts_.back(); }

  Callback& GetDrawingCallback() const final {
    if (!callback_) Throw(E_UNEXPECTED);
    return *callback_;
  }

  /// Sets the callback for as long as the result lives.
  auto UseDrawingCallback(Callback& callback) {
    callback_ = &callback;
    return ScopeExit([this] { callback_ = nullptr; });
  }

 protected:
  const std::vector<OpenXmlPart*>& Parts() const { return parts_; }

 private:
  std::vector<OpenXmlPart*> parts_;
  Callback* callback_ = nullptr;
};

}  // namespace xlsb
