#pragma once

#include <csignal>
#include <functional>
#include <thread>

namespace driver {

/// While it lives, Ctrl-C, a hang-up and a request to terminate do not end the program but call
/// `onInterrupt`, on another thread. So a request can end in good order and leave no file behind.
class InterruptListener {
 public:
  explicit InterruptListener(std::function<void()> onInterrupt);
  InterruptListener(const InterruptListener&) = delete;
  InterruptListener& operator=(const InterruptListener&) = delete;
  ~InterruptListener();

 private:
  void Listen(const std::function<void()>& onInterrupt) const;

  sigset_t signals_{};
  sigset_t formerMask_{};
  std::thread listener_;
};

}  // namespace driver
