#pragma once

#include "host/application/user_interface.h"

namespace host {

/// Gathers the fields of each report and shows it to the user.
class HostProgress : public Implements<IHostProgress> {
 public:
  explicit HostProgress(UserInterface& user) : user_(user) {}

  void Reset() override;
  void SetBlock(ProgressField field, const ProgressStatus& status) override;
  void SetText(ProgressField field, WStrView text) override;
  void SetValue(ProgressField field, u32 value) override;
  void Commit() override { user_.ShowProgress(report_); }
  IDiagnostics* GetDiagnostics() override { return user_.Diagnostics(); }

 private:
  UserInterface& user_;
  ProgressReport report_;
};

}  // namespace host
