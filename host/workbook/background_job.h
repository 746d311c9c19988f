#pragma once

#include <deque>
#include <functional>

#include "sdk/background_job.h"

namespace host {

/// A queue of deferred tasks, each of which is one unit of work.
class BackgroundJob final : public IBackgroundJob {
 public:
  /// A task is told whether it runs on a worker thread. One that throws stays in the queue.
  using Task = std::function<void(bool onWorker)>;

  void Defer(Task task) { tasks_.push_back(std::move(task)); }

  bool IsRunning() const override { return !tasks_.empty() || done_ > 0; }
  void SetDrivenByWorker(bool byWorker) override { onWorker_ = byWorker; }
  u64 AdjustWorkUnits(u64 units) const override { return units + tasks_.size(); }
  bool IsDone() const override { return tasks_.empty(); }
  u32 Progress() const override { return done_; }

  void Step() override {
    tasks_.front()(onWorker_);
    tasks_.pop_front();
    ++done_;
  }

  void Finish(bool cancelled) override {
    if (!cancelled) tasks_.clear();
    done_ = 0;
  }

 private:
  std::deque<Task> tasks_;
  u32 done_ = 0;
  bool onWorker_ = false;
};

}  // namespace host
