#pragma once

#include <atomic>
#include <functional>

#include "platform/threadlite/thread_pool.h"
#include "sdk/host_progress.h"

/// The work of a request, which is run on the worker thread.
class IIODataInner : public IUnknown {
 public:
  static constexpr GUID kIid = "F306808F-DA29-4B35-8B94-725FB95BEF34"_guid;

  virtual HRESULT Run() noexcept = 0;

  /// What Run has returned.
  virtual HRESULT GetResult() const = 0;
};

namespace ThreadLiteLib {

enum class RequestKind : u32 {
  Open = 1,
  ForegroundSave = 2,
  BackgroundSave = 3,
  ReadRecords = 4,
  Other = 5,
};

/// Lets the user go on working while a request runs. CanCancel is also asked on the worker.
class IInputGate : public Interface {
 public:
  virtual bool IsInputAllowed() const = 0;

  /// Asked only while input is allowed.
  virtual bool CanCancel() const = 0;
  virtual void OnInputDispatched(bool dispatched) = 0;
};

struct RequestInfo {
  RequestKind kind = RequestKind::Open;
  RunMode runMode = RunMode::EscapeCancels;

  /// The name that the host shows.
  WStr fileName;

  /// Without it nothing is reported.
  ComPtr<IHostProgress> progress;
  bool extraProgress = false;
  ProgressStatus status;

  /// For work that cannot measure itself: the share of the total that each report moves on by.
  double projection = 0;

  /// Borrowed. Without it the book counts as in use, and no window may act on input.
  IInputGate* gate = nullptr;

  /// Told of a cancel, on the thread that cancels.
  std::function<void()> cancelListener;
};

/// Runs one request on a worker of a pool and is that pool's delegate meanwhile. It holds the
/// request's progress, which the worker moves, and its cancel flag, which the main thread sets.
class KIOScheduler final : public TaskScheduler, public IThreadpoolSink {
 public:
  explicit KIOScheduler(RequestInfo request) : request_(std::move(request)) {}

  /// Returns or throws only when the work has ended.
  void RunOnIOThread(ThreadPoolManager& pool, IIODataInner& work);

  u64 Position() const { return position_.load(std::memory_order_relaxed); }
  u64 Total() const { return total_.load(std::memory_order_relaxed); }

  /// The position stops at the total. Returns it.
  u64 SetPosition(u64 position);

  /// The position keeps its share of the total.
  void SetTotalUnits(u64 total);

  bool IsCancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  HRESULT MainThreadResult() const { return mainThreadResult_; }

  IThreadpoolSink& GetSink() override { return *this; }
  std::unique_ptr<WorkThread> CreateWorkItem(size_t worker) override;

  void ProgressStart() override;
  void ProgressEnd() override;
  Milliseconds GetReportInterval() const override;
  void ReportProgress() override;
  bool CanCancel() const override { return !IsInputAllowed() || request_.gate->CanCancel(); }
  void Cancel() override;
  void DispatchMainMessage(const std::any& payload, u32 messageId) noexcept override;
  void SetWaitMode(WaitMode mode) override { waitMode_ = mode; }
  WaitMode GetWaitMode() const override { return waitMode_; }
  void ReportText(std::string_view text, bool report) override;
  bool IsInputAllowed() const override { return request_.gate && request_.gate->IsInputAllowed(); }
  void OnInputDispatched(bool dispatched) override;

 private:
  static constexpr u64 kInitialTotal = 1000;

  void Report(ProgressPhase phase, u64 position);
  void BeginProgressUpdate(IHostProgress& progress) const;
  IDiagnostics* Diagnostics() const;
  void ReportMainThreadException(std::string_view text, u32 messageId) const;

  const RequestInfo request_;
  IIODataInner* work_ = nullptr;
  std::atomic<u64> position_ = 0;
  std::atomic<u64> total_ = kInitialTotal;
  std::atomic<bool> cancelled_ = false;
  std::atomic<HRESULT> mainThreadResult_ = S_OK;
  std::atomic<WaitMode> waitMode_ = WaitMode::SwallowInput;
};

}  // namespace ThreadLiteLib
