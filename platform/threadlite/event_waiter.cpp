#include "platform/threadlite/event_waiter.h"

#include <utility>

#include "platform/scope_exit.h"

namespace ThreadLiteLib {
namespace {

using namespace std::chrono_literals;

constexpr u32 kNoInput = 0;
constexpr u32 kAllInput = QS_KEY | QS_MOUSE | QS_POSTMESSAGE;

constexpr auto kShortestReportInterval = 50ms;
constexpr auto kFallbackReportInterval = 600ms;

}  // namespace

void InterruptibleEventWaiter::PostToOwner(std::any payload, u32 messageId) {
  if (std::this_thread::get_id() == owner_) return RunPosted({std::move(payload), messageId});
  const std::lock_guard lock(senderMutex_);
  sentCall_ = {std::move(payload), messageId};
  postEvent_.Set();
  doneEvent_.Wait();
  doneEvent_.Reset();
}

void InterruptibleEventWaiter::QueueForOwner(std::any payload, u32 messageId) {
  if (std::this_thread::get_id() == owner_) return RunPosted({std::move(payload), messageId});
  const std::lock_guard lock(queueMutex_);
  queue_.push_back({std::move(payload), messageId});
}

void InterruptibleEventWaiter::DeferMessage(u32 keepId, u32 voidId) {
  deferred_.push_back({keepId, voidId});
}

void InterruptibleEventWaiter::Wait(IThreadpoolSink& delegate, std::vector<const Event*> finished,
                                    const WaitOptions& options) {
  delegate_ = &delegate;
  waitSet_ = std::move(finished);
  waitSet_.push_back(&postEvent_);
  const ScopeExit end([this] { EndWait(); });
  try {
    WaitByOptions(options);
    delegate_->ProgressEnd();
  } catch (...) {
    AbandonWait();
    throw;
  }
}

void InterruptibleEventWaiter::WaitByOptions(const WaitOptions& options) {
  if (options.timeOut) return WaitTimed(*options.timeOut);
  if (delegate_->CanCancel()) delegate_->SetWaitMode(options.mode);
  if (options.forcePumping || !WaitPumping(options.budget)) WaitPumpingUntilDone(options.mode);
}

bool InterruptibleEventWaiter::WaitPumping(Milliseconds budget) {
  const auto end = Clock::now() + budget;
  for (auto now = Clock::now(); now < end && !AllFinished(); now = Clock::now()) {
    const auto left = std::chrono::ceil<Milliseconds>(end - now);
    if (WaitForInput(left, QS_POSTMESSAGE)) Take({kWakeMessage});
  }
  return AllFinished();
}

void InterruptibleEventWaiter::WaitPumpingUntilDone(WaitMode mode) {
  const auto interval = ReportInterval();
  delegate_->ProgressStart();
  // What was posted within the budget has had its wake-up, and would not end another wait.
  PumpInput(mode);
  for (auto lastReport = Clock::now(); !AllFinished();) {
    if (WaitForInput(interval, kAllInput)) PumpInput(mode);
    if (interval && !AllFinished() && Clock::now() - lastReport >= *interval) {
      delegate_->ReportProgress();
      lastReport = Clock::now();
    }
    if (delegate_->IsInputAllowed()) delegate_->OnInputDispatched(false);
  }
}

void InterruptibleEventWaiter::WaitTimed(Milliseconds timeOut) {
  if (WaitPumping(timeOut)) return;
  delegate_->Cancel();
  while (!AllFinished()) {
    if (WaitForInput(std::nullopt, QS_POSTMESSAGE)) Take({kWakeMessage});
  }
}

// The workers use objects on the stack that is about to unwind, and may still send calls.
void InterruptibleEventWaiter::AbandonWait() {
  if (AllFinished()) return;
  delegate_->Cancel();
  while (!AllFinished()) OnEvent(input_.Wait(waitSet_, std::nullopt, kNoInput).event);
}

void InterruptibleEventWaiter::EndWait() {
  for (auto& entry : deferred_) {
    if (entry.kept) input_.Post(*entry.kept);
    entry = {entry.keepId, entry.voidId};
  }
  queue_.clear();
  interrupted_ = false;
  clicks_ = 0;
  delegate_ = nullptr;
}

std::optional<Milliseconds> InterruptibleEventWaiter::ReportInterval() const {
  if (!delegate_->IsInputAllowed() && !delegate_->CanCancel()) return std::nullopt;
  const auto interval = delegate_->GetReportInterval();
  return interval < kShortestReportInterval ? kFallbackReportInterval : interval;
}

bool InterruptibleEventWaiter::WaitForInput(std::optional<Milliseconds> timeOut, u32 wakeMask) {
  const auto result = input_.Wait(waitSet_, timeOut, wakeMask);
  if (result.event) {
    const bool isCall = result.event == &postEvent_;
    delegate_->ReportText(isCall ? "ProcessMainMessage" : "ProcessFinished", false);
    OnEvent(result.event);
  }
  DrainQueue();
  return result.cause == WaitResult::Input;
}

void InterruptibleEventWaiter::OnEvent(const Event* event) {
  if (event == &postEvent_) return Signal();
  std::erase(waitSet_, event);
}

void InterruptibleEventWaiter::Signal() {
  postEvent_.Reset();
  RunPosted(sentCall_);
  doneEvent_.Set();
}

void InterruptibleEventWaiter::DrainQueue() {
  std::unique_lock lock(queueMutex_);
  const auto calls = std::exchange(queue_, {});
  lock.unlock();
  for (const auto& call : calls) {
    if (!interrupted_) RunPosted(call);
  }
}

void InterruptibleEventWaiter::RunPosted(const PostedCall& call) {
  if (delegate_) delegate_->DispatchMainMessage(call.payload, call.messageId);
}

}  // namespace ThreadLiteLib
