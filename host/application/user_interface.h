#pragma once

#include <optional>

#include "sdk/host_progress.h"

namespace host {

struct ProgressReport {
  WStr fileName;
  bool saving = false;
  ProgressPhase phase = ProgressPhase::Start;
  u32 position = 0;
  u32 total = 0;
  std::optional<ProgressStatus> status;
};

enum class PasswordPurpose { Open, Modify };

/// What the application needs of its user. This base is a user who sees and answers nothing.
class UserInterface : public Interface {
 public:
  /// None when the user has no password to give. Throws kCancelled when the user gives up.
  virtual std::optional<WStr> AskPassword(WStrView /*fileName*/, PasswordPurpose /*purpose*/) {
    return std::nullopt;
  }

  virtual void ShowProgress(const ProgressReport& /*report*/) {}

  /// Null when none are collected.
  virtual IDiagnostics* Diagnostics() { return nullptr; }
};

}  // namespace host
