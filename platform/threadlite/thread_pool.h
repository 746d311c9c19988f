#pragma once

#include <memory>

#include "platform/threadlite/event_waiter.h"

namespace ThreadLiteLib {

/// One worker's share of a job.
class WorkThread {
 public:
  virtual ~WorkThread() = default;

  /// Keeps its failure for whoever made it.
  virtual void Run() noexcept = 0;
};

/// A job, as the pool sees it.
class TaskScheduler {
 public:
  virtual IThreadpoolSink& GetSink() = 0;
  virtual std::unique_ptr<WorkThread> CreateWorkItem(size_t worker) = 0;

 protected:
  ~TaskScheduler() = default;
};

/// Worker threads that are parked between jobs and joined with the pool. Only its owner runs jobs,
/// one at a time.
class ThreadPoolManager final : public InterruptibleEventWaiter {
 public:
  static constexpr size_t kMaxWorkers = 32;

  ThreadPoolManager();
  ~ThreadPoolManager();

  /// Runs the job on up to `workers` threads and waits for them. No worker is running any more when
  /// this returns or throws; E_UNEXPECTED is thrown when another job is.
  void Run(TaskScheduler& job, size_t workers, const WaitOptions& options);

 private:
  class Worker;

  std::vector<const Event*> StartWorkers(TaskScheduler& job, size_t count);

  std::vector<std::unique_ptr<Worker>> workers_;
  bool busy_ = false;
};

}  // namespace ThreadLiteLib
