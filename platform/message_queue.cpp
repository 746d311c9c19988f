/*
 * Lets a thread sleep until an event is set or new input reaches its queue. Post and Set change
 * state under the one lock and wake every waiter, and each waiter then tests its own condition
 * again. Newness is kept apart from presence: a wait uses up an entry's newness but leaves the
 * message for Peek or Take.
 */
#include "platform/message_queue.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

// One lock serves all events and queues, so that a thread can wait for several at once. There are
// too few threads for them to contend.
std::mutex stateMutex;
std::condition_variable stateChanged;

u32 KindOf(u32 id) {
  if (kKeyMessages.Contains(id)) return QS_KEY;
  const bool pointing = kMouseMessages.Contains(id) || kFrameMouseMessages.Contains(id) ||
                        kPointerMessages.Contains(id);
  return pointing ? QS_MOUSE : QS_POSTMESSAGE;
}

}  // namespace

void Event::Set() {
  const std::lock_guard lock(stateMutex);
  set_ = true;
  stateChanged.notify_all();
}

void Event::Reset() {
  const std::lock_guard lock(stateMutex);
  set_ = false;
}

void Event::Wait() const {
  std::unique_lock lock(stateMutex);
  stateChanged.wait(lock, [this] { return set_; });
}

MessageQueue& MessageQueue::Current() {
  thread_local MessageQueue queue;
  return queue;
}

void MessageQueue::Post(const Message& message) {
  const std::lock_guard lock(stateMutex);
  entries_.push_back({message});
  stateChanged.notify_all();
}

std::optional<Message> MessageQueue::Peek(MessageRange range) { return Find(range, false); }

std::optional<Message> MessageQueue::Take(MessageRange range) { return Find(range, true); }

std::optional<Message> MessageQueue::Find(MessageRange range, bool remove) {
  const std::lock_guard lock(stateMutex);
  const auto inRange = [range](const Entry& entry) { return range.Contains(entry.message.id); };
  // Every entry in the range loses its newness, not just the one returned, so messages behind it
  // no longer end a wait.
  for (auto& entry : entries_) {
    if (inRange(entry)) entry.isNew = false;
  }
  const auto found = std::ranges::find_if(entries_, inRange);
  if (found == entries_.end()) return std::nullopt;
  const auto message = found->message;
  if (remove) entries_.erase(found);
  return message;
}

// Call with the lock held. The loop does not stop at the first match: three new key messages end
// one wait, not three.
bool MessageQueue::ConsumeNewInput(u32 wakeMask) {
  bool found = false;
  for (auto& entry : entries_) {
    if (KindOf(entry.message.id) & wakeMask) found |= std::exchange(entry.isNew, false);
  }
  return found;
}

WaitResult MessageQueue::Wait(std::span<const Event* const> events,
                              std::optional<Milliseconds> timeOut, u32 wakeMask) {
  WaitResult result;
  // Runs under the lock. Events go first, in the order of the span, and input stays new when one
  // of them is set.
  const auto hasResult = [&] {
    const auto set = std::ranges::find_if(events, [](const Event* event) { return event->set_; });
    if (set != events.end()) {
      result = {WaitResult::EventSet, *set};
    } else if (ConsumeNewInput(wakeMask)) {
      result = {WaitResult::Input};
    }
    return result.cause != WaitResult::TimeOut;
  };
  std::unique_lock lock(stateMutex);
  if (timeOut) {
    stateChanged.wait_for(lock, *timeOut, hasResult);
  } else {
    stateChanged.wait(lock, hasResult);
  }
  return result;
}
