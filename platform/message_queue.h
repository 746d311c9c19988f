// Events, a queue of window messages for each thread, and the wait for either.
#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "platform/window_messages.h"

using Milliseconds = std::chrono::milliseconds;

/// Stays set until it is reset. Any thread may use it.
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  void Wait() const;

 private:
  friend class MessageQueue;

  bool set_ = false;
};

struct WaitResult {
  enum Cause { EventSet, Input, TimeOut };

  Cause cause = TimeOut;
  const Event* event = nullptr;
};

class MessageQueue {
 public:
  /// The calling thread's queue, which lasts as long as the thread.
  static MessageQueue& Current();

  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  /// Any thread may post.
  void Post(const Message& message);

  /// The oldest message in the range; Take also removes it.
  std::optional<Message> Peek(MessageRange range);
  std::optional<Message> Take(MessageRange range);

  /// Waits for the first of `events` that is set, else for a new message of a kind in `wakeMask`.
  /// A message is new until a peek has covered it or it has ended a wait.
  WaitResult Wait(std::span<const Event* const> events, std::optional<Milliseconds> timeOut,
                  u32 wakeMask);

 private:
  struct Entry {
    Message message;
    bool isNew = true;
  };

  MessageQueue() = default;

  std::optional<Message> Find(MessageRange range, bool remove);
  bool ConsumeNewInput(u32 wakeMask);

  std::deque<Entry> entries_;
};
