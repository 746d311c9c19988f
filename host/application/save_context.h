/*
 * Describes a save to a filter: the book, the options and the names that go with it. Begin sets
 * the document name from the target, SetReadableCopy can redirect ReplacedFilePath, and End drops
 * that path so that a later save falls back to the book's own file name.
 */
#pragma once

#include "sdk/save_context.h"

namespace host {

class UserInterface;

struct SaveOptions {
  bool synchronous = false;
  bool background = false;
  RunMode runMode = RunMode::EscapeCancels;

  /// Makes a save into a storage run on the worker thread, with progress.
  bool extraProgress = false;
};

class SaveContext : public FilterSaveContext {
 public:
  /// The book and the user interface are borrowed.
  SaveContext(IBook& book, UserInterface& user, SaveOptions options = {})
      : book_(book), user_(user), options_(options) {}

  HRESULT Begin(IKFilterEventNotify* notify, const FilterMedium& target) override;
  void End() noexcept override { readableCopy_.clear(); }

  IBook& Book() override { return book_; }
  u64 WorkUnits() const override;
  WStr DocumentName() const override { return documentName_; }
  WStr ReplacedFilePath() const override;
  void SetReadableCopy(WStrView path) override { readableCopy_ = path; }
  bool IsSynchronous() const override { return options_.synchronous; }
  bool IsBackgroundSave() const override { return options_.background; }
  RunMode GetRunMode() const override { return options_.runMode; }
  bool HasExtraProgress() const override { return options_.extraProgress; }
  ComPtr<IHostProgress> Progress() override;

 private:
  // Both references must outlive this object; the options are its own copy.
  IBook& book_;
  UserInterface& user_;
  SaveOptions options_;
  WStr documentName_;
  WStr readableCopy_;
};

}  // namespace host
