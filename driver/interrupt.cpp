#include "driver/interrupt.h"

#include "platform/keyboard.h"

namespace driver {

// The threads that a request starts inherit the mask, so only the listener gets the signal.
InterruptListener::InterruptListener() {
  sigemptyset(&interrupt_);
  sigaddset(&interrupt_, SIGINT);
  pthread_sigmask(SIG_BLOCK, &interrupt_, &formerMask_);
  listener_ = std::thread(&InterruptListener::Listen, this, std::ref(MessageQueue::Current()));
}

InterruptListener::~InterruptListener() {
  ending_ = true;
  pthread_kill(listener_.native_handle(), SIGINT);
  listener_.join();
  pthread_sigmask(SIG_SETMASK, &formerMask_, nullptr);
}

void InterruptListener::Listen(MessageQueue& queue) const {
  for (int signal = 0; sigwait(&interrupt_, &signal) == 0 && !ending_;) {
    SetKeyDown(VirtualKey::Escape, true);
    queue.Post({WM_KEYDOWN, static_cast<u64>(VirtualKey::Escape)});
  }
}

}  // namespace driver
