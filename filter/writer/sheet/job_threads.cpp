/*
 * Feeds worker threads from one queue guarded by mutex_, handing completion and exceptions back
 * through futures; with no thread started, a job runs to its end inside Run.
 */
#include "filter/writer/sheet/job_threads.h"

namespace xlsb {

KJobThreads::~KJobThreads() {
  {
    // Setting the flag under the lock keeps a worker from missing the wake-up between its check
    // and its wait.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void KJobThreads::Start(size_t count) {
  if (Started()) return;
  // A thread that cannot be made only leaves the jobs to fewer, or to the caller.
  try {
    for (size_t made = 0; made < count; ++made) threads_.emplace_back(&KJobThreads::Serve, this);
  } catch (const std::system_error&) {
  }
}

std::future<void> KJobThreads::Run(std::function<void()> job) {
  std::packaged_task<void()> task(std::move(job));
  auto result = task.get_future();
  if (!Started()) {
    task();
    return result;
  }
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(task));
  }
  wake_.notify_one();
  return result;
}

void KJobThreads::Serve() {
  while (true) {
    std::packaged_task<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      task = std::move(waiting_.front());
      waiting_.pop_front();
    }
    // Runs unlocked, so other workers can take jobs meanwhile.
    task();
  }
}

}  // namespace xlsb
