/*
 * Runs one request on a pool worker and turns its state into progress reports for the host.
 * RunOnIOThread stores the work, reports the start, passes this object to the pool as its delegate
 * and reports the end after the pool returns. Position, total and the cancel flag are atomics,
 * because the worker and the main thread share them. Exceptions from main-thread messages are
 * caught and kept as an HRESULT, with an event for diagnostics.
 */
#include "filter/core/io_scheduler.h"

#include <algorithm>

#include "filter/core/main_thread_proc.h"
#include "platform/text.h"

namespace ThreadLiteLib {
namespace {

constexpr Milliseconds kQuietBudget{800};
constexpr Milliseconds kReportInterval{100};
constexpr double kProjectionLimit = 0.95;
constexpr size_t kMaxExceptionInfo = 25;
constexpr u32 kReportedTextId = 0x9000;

class KIOWorkThread final : public WorkThread {
 public:
  explicit KIOWorkThread(IIODataInner& work) : work_(work) {}

  // The HRESULT of the work is dropped here; it stays available through the work's GetResult.
  void Run() noexcept override { work_.Run(); }

 private:
  IIODataInner& work_;
};

WaitMode WaitModeOf(RunMode mode) {
  switch (mode) {
    case RunMode::NoCancel: return WaitMode::SwallowInput;
    case RunMode::EscapeCancels: return WaitMode::EscapeCancels;
    // Any mode other than the two above lets any input cancel.
    default: return WaitMode::AnyInputCancels;
  }
}

std::pair<ProgressField, ProgressCaption> CaptionOf(RequestKind kind) {
  switch (kind) {
    case RequestKind::Open: return {ProgressField::Open, ProgressCaption::Reading};
    case RequestKind::ForegroundSave: return {ProgressField::Save, ProgressCaption::Writing};
    case RequestKind::BackgroundSave:
      return {ProgressField::BackgroundSave, ProgressCaption::InBackground};
    case RequestKind::ReadRecords: return {ProgressField::ReadRecords, ProgressCaption::Reading};
    case RequestKind::Other: return {ProgressField::OtherWork, ProgressCaption::PressEscape};
  }
  // Reached only by a value outside the enumeration, since each named kind returns above.
  Throw(E_INVALIDARG);
}

std::string CurrentExceptionText() {
  try {
    // Rethrows the exception in flight to learn its type. Call this only from a catch block: with
    // no exception being handled, a bare throw terminates the program.
    throw;
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "unknown_exception";
  }
}

}  // namespace

void KIOScheduler::RunOnIOThread(ThreadPoolManager& pool, IIODataInner& work) {
  // Must precede pool.Run, because CreateWorkItem dereferences it.
  work_ = &work;
  ProgressStart();
  // Asks for one worker, which is why CreateWorkItem can ignore its index.
  pool.Run(*this, 1, {.mode = WaitModeOf(request_.runMode), .budget = kQuietBudget});
  ProgressEnd();
}

u64 KIOScheduler::SetPosition(u64 position) {
  position = std::min(position, Total());
  position_.store(position, std::memory_order_relaxed);
  return position;
}

void KIOScheduler::SetTotalUnits(u64 total) {
  // The total can be a file's claim: bounded, it survives the way through a double and a sum.
  total = std::clamp<u64>(total, 1, u64{1} << std::numeric_limits<double>::digits);
  // The divisor is never zero: the total starts at 1000 and the clamp keeps it at 1 or more. The
  // upper bound is 2^53, up to which a double holds every whole number exactly.
  const auto share = static_cast<double>(Position()) / static_cast<double>(Total());
  // In this order a report in between shows no position beyond its share.
  const auto position = static_cast<u64>(share * static_cast<double>(total));
  // With 250 of 1000 and a new total of 4000, the share is 0.25 and the new position 1000. The
  // steps store 250, then the total 4000, then 1000. When 500 of 1000 shrinks to a total of 200,
  // the position drops to 100 before the total does.
  position_ = std::min(position, Position());
  total_ = total;
  position_ = position;
}

std::unique_ptr<WorkThread> KIOScheduler::CreateWorkItem(size_t /*worker*/) {
  return std::make_unique<KIOWorkThread>(*work_);
}

void KIOScheduler::ProgressStart() { Report(ProgressPhase::Start, Position()); }

// The total is at least 1, so the subtraction cannot wrap.
void KIOScheduler::ProgressEnd() { Report(ProgressPhase::End, Total() - 1); }

Milliseconds KIOScheduler::GetReportInterval() const { return kReportInterval; }

void KIOScheduler::ReportProgress() {
  if (request_.projection > 0) {
    const auto shareOfTotal = [this](double share) {
      return static_cast<u64>(share * static_cast<double>(Total()));
    };
    // A projection of 0.25 on a total of 1000 gives 250, 500, 750 and then 950, where it stays:
    // estimated progress stops at 95 percent and does not claim that the work is done.
    SetPosition(
        std::min(Position() + shareOfTotal(request_.projection), shareOfTotal(kProjectionLimit)));
  }
  Report(ProgressPhase::Running, Position());
}

void KIOScheduler::Cancel() {
  if (request_.runMode == RunMode::NoCancel) return;
  // Set before the listener is called, so that a listener which asks IsCancelled already gets
  // true.
  cancelled_ = true;
  if (request_.cancelListener) request_.cancelListener();
}

void KIOScheduler::OnInputDispatched(bool dispatched) {
  if (request_.gate) request_.gate->OnInputDispatched(dispatched);
}

void KIOScheduler::Report(ProgressPhase phase, u64 position) {
  if (!request_.progress) return;
  auto& progress = *request_.progress;
  BeginProgressUpdate(progress);
  progress.SetValue(ProgressField::Phase, static_cast<u32>(phase));
  progress.SetValue(ProgressField::Position, static_cast<u32>(position));
  progress.SetValue(ProgressField::Total, static_cast<u32>(Total()));
  if (phase == ProgressPhase::Start) progress.SetText(ProgressField::FileName, request_.fileName);
  if (phase == ProgressPhase::Running) progress.SetBlock(ProgressField::Status, request_.status);
  progress.Commit();
}

void KIOScheduler::BeginProgressUpdate(IHostProgress& progress) const {
  progress.Reset();
  if (request_.extraProgress) progress.SetValue(ProgressField::ExtraProgress, 1);
  const auto [field, caption] = CaptionOf(request_.kind);
  progress.SetValue(field, static_cast<u32>(caption));
  // The comparison relies on the order of RequestKind: it covers Open and both saves. The value
  // goes to the same field as the caption above, so it replaces that one.
  if (request_.runMode == RunMode::EscapeCancels && request_.kind <= RequestKind::BackgroundSave) {
    progress.SetValue(field, static_cast<u32>(ProgressCaption::PressEscape));
  }
}

void KIOScheduler::DispatchMainMessage(const std::any& payload, u32 messageId) noexcept {
  // The method is noexcept, so an exception that left it would end the process. Both helpers in
  // the handler need the exception still in flight.
  try {
    // Each message overwrites the result, so MainThreadResult tells of the latest one.
    mainThreadResult_ = xlsb::KYqMainThreadProc::ProcessMainMessage(payload, messageId);
  } catch (...) {
    // The step's own code tells a full disk or a cancel from a fault of the program.
    mainThreadResult_ = CurrentExceptionResult();
    ReportMainThreadException(CurrentExceptionText(), messageId);
  }
}

void KIOScheduler::ReportText(std::string_view text, bool report) {
  // The trace is written whether or not `report` is set; the flag adds only the event.
  if (auto* diagnostics = Diagnostics()) diagnostics->Trace(FromUtf8(text));
  if (report) ReportMainThreadException(text, kReportedTextId);
}

IDiagnostics* KIOScheduler::Diagnostics() const {
  return request_.progress ? request_.progress->GetDiagnostics() : nullptr;
}

void KIOScheduler::ReportMainThreadException(std::string_view text, u32 messageId) const {
  auto* diagnostics = Diagnostics();
  if (!diagnostics) return;
  // The text is cut after its conversion, so the limit counts UTF-16 units and cannot split a
  // UTF-8 sequence.
  diagnostics->ReportEvent(u"mainthread_msg_exception",
                           {{u"exception_info", FromUtf8(text).substr(0, kMaxExceptionInfo)},
                            {u"msg_type", ToLower(HexToText(messageId, 1))}});
}

}  // namespace ThreadLiteLib
