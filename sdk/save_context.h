#pragma once

#include "sdk/host_progress.h"

class IBook;
class IKFilterEventNotify;
struct FilterMedium;

/// What the host wants saved, and how. It serves one save and is used on the main thread.
class FilterSaveContext : public Interface {
 public:
  /// The first and the last call of a save. End also follows a Begin that has failed.
  [[nodiscard]] virtual HRESULT Begin(IKFilterEventNotify* notify, const FilterMedium& target) = 0;
  virtual void End() noexcept = 0;

  virtual IBook& Book() = 0;

  /// The measure of a save's progress: about the number of rows that hold cells.
  virtual u64 WorkUnits() const = 0;

  /// The name that the saved book goes by.
  virtual WStr DocumentName() const = 0;

  /// The file that the book's last saved state is in, or its readable copy; empty without one.
  virtual WStr ReplacedFilePath() const = 0;

  /// A decrypted copy of that file, which lasts until End.
  virtual void SetReadableCopy(WStrView path) = 0;

  /// A synchronous save runs on the calling thread, without events, progress or cancel.
  virtual bool IsSynchronous() const = 0;
  virtual bool IsBackgroundSave() const = 0;
  virtual RunMode GetRunMode() const = 0;

  /// A save into a storage is synchronous without it.
  virtual bool HasExtraProgress() const = 0;

  /// May be null.
  virtual ComPtr<IHostProgress> Progress() = 0;
};
