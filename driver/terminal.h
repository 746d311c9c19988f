#pragma once

#include "host/application/user_interface.h"

namespace driver {

/// The user at the command line. Prompts and progress go to standard error, if that is a terminal.
class Terminal final : public host::UserInterface {
 public:
  std::optional<WStr> AskPassword(WStrView fileName, host::PasswordPurpose purpose) override;
  void ShowProgress(const host::ProgressReport& report) override;
  void ClearProgress();

  /// Without it, a question for the password to modify a file gets no answer.
  void SetAsksToModify(bool asks) { asksToModify_ = asks; }

 private:
  bool asksToModify_ = false;
  bool progressShown_ = false;
};

}  // namespace driver
