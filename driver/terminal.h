#pragma once

#include "host/application/user_interface.h"

namespace driver {

/// The user at the command line. Prompts and progress go to standard error, if that is a terminal.
class Terminal final : public host::UserInterface {
 public:
  std::optional<WStr> AskPassword(WStrView fileName, host::PasswordPurpose purpose) override;
  void ShowProgress(const host::ProgressReport& report) override;
  void ClearProgress();

 private:
  bool progressShown_ = false;
};

}  // namespace driver
