#pragma once

#include <mutex>
#include <thread>

#include "platform/threadlite/threadpool_sink.h"

namespace ThreadLiteLib {

struct WaitOptions {
  WaitMode mode = WaitMode::AnyInputCancels;

  /// So long the wait neither looks at input nor reports progress, so that a short job never shows.
  Milliseconds budget{300};

  /// Pumps from the start, without a budget.
  bool forcePumping = false;

  /// With a time-out no input is looked at; when it has passed, the job is cancelled.
  std::optional<Milliseconds> timeOut;
};

/// Waits for workers while it keeps its owner, the thread that made it, alive: it runs the workers'
/// calls, handles input and has progress reported.
class InterruptibleEventWaiter {
 public:
  /// Has the owner run the call, and returns when it has. Only during a wait.
  void PostToOwner(std::any payload, u32 messageId);

  /// Does not wait; the call is dropped when the user cancels before it has run.
  void QueueForOwner(std::any payload, u32 messageId);

  /// The first message `keepId` that a wait removes is posted again when the wait ends, unless a
  /// `voidId` came before it.
  void DeferMessage(u32 keepId, u32 voidId);

 protected:
  /// Returns or throws only when all of `finished` are set: when the delegate or a window throws,
  /// the job is cancelled first.
  void Wait(IThreadpoolSink& delegate, std::vector<const Event*> finished,
            const WaitOptions& options);

 private:
  using Clock = std::chrono::steady_clock;

  struct PostedCall {
    std::any payload;
    u32 messageId = 0;
  };

  struct DeferredMessage {
    u32 keepId = 0;
    u32 voidId = 0;
    bool used = false;
    std::optional<Message> kept;
  };

  void WaitByOptions(const WaitOptions& options);
  bool WaitPumping(Milliseconds budget);
  void WaitPumpingUntilDone(WaitMode mode);
  void WaitTimed(Milliseconds timeOut);
  void AbandonWait();
  void EndWait();
  std::optional<Milliseconds> ReportInterval() const;
  bool WaitForInput(std::optional<Milliseconds> timeOut, u32 wakeMask);
  void OnEvent(const Event* event);
  bool AllFinished() const { return waitSet_.size() == 1; }

  void Signal();
  void DrainQueue();
  void RunPosted(const PostedCall& call);

  void PumpInput(WaitMode mode);
  void SwallowInput();
  void PumpWithEscCancel();
  void PumpByTable();
  void PumpWithClickCancel();
  void DispatchIfAllowed(const Message& message);
  bool AskCancel();
  std::optional<Message> Take(std::initializer_list<MessageRange> ranges);

  const std::thread::id owner_ = std::this_thread::get_id();
  MessageQueue& input_ = MessageQueue::Current();
  IThreadpoolSink* delegate_ = nullptr;

  // The events of the workers that still run, then postEvent_.
  std::vector<const Event*> waitSet_;
  bool interrupted_ = false;
  u32 clicks_ = 0;
  std::vector<DeferredMessage> deferred_;

  // A sender holds senderMutex_ while it waits, so the owner must never need that one.
  std::mutex senderMutex_;
  PostedCall sentCall_;
  Event postEvent_;
  Event doneEvent_;

  std::mutex queueMutex_;
  std::vector<PostedCall> queue_;
};

}  // namespace ThreadLiteLib
