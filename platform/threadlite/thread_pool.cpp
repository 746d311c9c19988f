#include "platform/threadlite/thread_pool.h"

#include <algorithm>
#include <system_error>

#include <pthread.h>

#include "platform/result.h"
#include "platform/scope_exit.h"

namespace ThreadLiteLib {

class ThreadPoolManager::Worker {
 public:
  ~Worker() {
    wake_.Set();
    thread_.join();
  }

  /// Returns the event that tells of the item's end.
  const Event& Start(std::unique_ptr<WorkThread> item) {
    item_ = std::move(item);
    finished_.Reset();
    wake_.Set();
    return finished_;
  }

 private:
  // Woken without an item, the thread ends.
  void IOThreadProc() {
    pthread_setname_np(pthread_self(), "IOThread");
    for (wake_.Wait(); item_; wake_.Wait()) {
      wake_.Reset();
      item_->Run();
      item_.reset();
      finished_.Set();
    }
  }

  std::unique_ptr<WorkThread> item_;
  Event wake_;
  Event finished_;
  std::thread thread_{&Worker::IOThreadProc, this};
};

ThreadPoolManager::ThreadPoolManager() = default;

ThreadPoolManager::~ThreadPoolManager() = default;

void ThreadPoolManager::Run(TaskScheduler& job, size_t workers, const WaitOptions& options) {
  if (busy_) Throw(E_UNEXPECTED);
  busy_ = true;
  const ScopeExit idle([this] { busy_ = false; });
  Wait(job.GetSink(), StartWorkers(job, std::min(workers, kMaxWorkers)), options);
}

std::vector<const Event*> ThreadPoolManager::StartWorkers(TaskScheduler& job, size_t count) {
  // All that can fail comes before the first worker runs.
  try {
    while (workers_.size() < count) workers_.push_back(std::make_unique<Worker>());
  } catch (const std::system_error&) {
    Throw(kThreadsUnavailable);
  }
  std::vector<std::unique_ptr<WorkThread>> items;
  for (size_t i = 0; i < count; ++i) items.push_back(job.CreateWorkItem(i));
  std::vector<const Event*> finished;
  finished.reserve(count + 1);

  for (size_t i = 0; i < count; ++i) finished.push_back(&workers_[i]->Start(std::move(items[i])));
  return finished;
}

}  // namespace ThreadLiteLib
