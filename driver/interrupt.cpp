#include "driver/interrupt.h"

namespace driver {
namespace {

constexpr int kEndOfListening = SIGUSR1;

/// As under nohup. Such a signal would come through all the same once it is blocked.
bool IsIgnored(int signal) {
  struct sigaction action {};
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

// The threads that a request starts inherit the mask, so only the listener gets the signals.
InterruptListener::InterruptListener(std::function<void()> onInterrupt) {
  sigemptyset(&signals_);
  sigaddset(&signals_, kEndOfListening);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (!IsIgnored(signal)) sigaddset(&signals_, signal);
  }
  pthread_sigmask(SIG_BLOCK, &signals_, &formerMask_);
  listener_ = std::thread(&InterruptListener::Listen, this, std::move(onInterrupt));
}

InterruptListener::~InterruptListener() {
  pthread_kill(listener_.native_handle(), kEndOfListening);
  listener_.join();
  pthread_sigmask(SIG_SETMASK, &formerMask_, nullptr);
}

void InterruptListener::Listen(const std::function<void()>& onInterrupt) const {
  for (int signal = 0; sigwait(&signals_, &signal) == 0 && signal != kEndOfListening;)
    onInterrupt();
}

}  // namespace driver
