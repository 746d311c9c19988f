#pragma once

#include <atomic>
#include <csignal>
#include <thread>

#include "platform/message_queue.h"

namespace driver {

/// While it lives, Ctrl-C does not end the program but presses Escape for the thread that made it,
/// so that a request ends in good order and leaves no file behind.
class InterruptListener {
 public:
  InterruptListener();
  InterruptListener(const InterruptListener&) = delete;
  InterruptListener& operator=(const InterruptListener&) = delete;
  ~InterruptListener();

 private:
  void Listen(MessageQueue& queue) const;

  sigset_t interrupt_{};
  sigset_t formerMask_{};
  std::atomic<bool> ending_ = false;
  std::thread listener_;
};

}  // namespace driver
