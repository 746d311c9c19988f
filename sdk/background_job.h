#pragma once

#include "sdk/service.h"

/// Work that the host does for a book behind the user's back, such as fetching its media. A save
/// drives it to its end before it writes the sheets.
class IBackgroundJob : public Service<BookService::BackgroundJob> {
 public:
  /// From the first piece of work until Finish.
  virtual bool IsRunning() const = 0;

  /// Tells a running job whether the coming save will drive it from a worker thread.
  virtual void SetDrivenByWorker(bool byWorker) = 0;

  /// The units of work of a save, with those that the job adds.
  virtual u64 AdjustWorkUnits(u64 units) const = 0;

  virtual bool IsDone() const = 0;

  /// Does one piece of the work. Throws its failure.
  virtual void Step() = 0;

  /// The units done so far.
  virtual u32 Progress() const = 0;

  /// A cancelled job keeps the rest of its work, and runs on.
  virtual void Finish(bool cancelled) = 0;
};
