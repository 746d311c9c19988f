#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace xlsb {

/// Runs jobs on a few threads of its own, first come first served, or on the caller's thread until
/// Start. The destructor waits for the jobs that have begun and drops the others, whose futures
/// then report a broken promise; so whatever a job refers to must outlive this.
class KJobThreads {
 public:
  KJobThreads() = default;
  KJobThreads(const KJobThreads&) = delete;
  KJobThreads& operator=(const KJobThreads&) = delete;
  ~KJobThreads();

  /// Later jobs run on up to `count` threads; does nothing once started.
  void Start(size_t count);
  bool Started() const { return !threads_.empty(); }

  /// The future holds what the job threw.
  std::future<void> Run(std::function<void()> job);

 private:
  void Serve();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace xlsb
