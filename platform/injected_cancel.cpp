/*
 * Keeps one cancel function for the whole process behind a mutex; the atomic flag spares a poll
 * the lock while no function is set.
 */
#include "platform/injected_cancel.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> injected = false;
std::mutex injectedMutex;
std::function<bool()> injectedCancel;

}  // namespace

void InjectCancel(std::function<bool()> cancel) {
  const std::lock_guard lock(injectedMutex);
  injected = static_cast<bool>(cancel);
  injectedCancel = std::move(cancel);
}

bool InjectedCancel() {
  if (!injected) return false;
  const std::lock_guard lock(injectedMutex);
  return injectedCancel && injectedCancel();
}
