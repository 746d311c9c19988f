/*
 * Runs a KIOScheduler directly, without opening or saving a book. A progress object that turns
 * each report into one line of text shows what is sent for the kinds of request and in which
 * order. A second test follows a projected position from report to report. The last one lets work
 * wait on a pool thread until an Escape from the message queue cancels it through a gate.
 */
#include "filter/core/io_scheduler.h"

#include <gmock/gmock.h>

#include "filter/core/threaded_request.h"
#include "platform/keyboard.h"

namespace test {
namespace {

using namespace ThreadLiteLib;
using testing::ElementsAre;

/// Writes each report down as "field=value ...".
class ReportLog : public Implements<IHostProgress> {
 public:
  std::vector<std::string> reports;

  void Reset() override { fields_.clear(); }
  void SetBlock(ProgressField field, const ProgressStatus& /*status*/) override {
    Add(field, "block");
  }
  void SetText(ProgressField field, WStrView /*text*/) override { Add(field, "text"); }
  void SetValue(ProgressField field, u32 value) override { Add(field, std::to_string(value)); }
  // Commit copies the line without clearing it, so the next report starts empty only because Reset
  // comes before its fields.
  void Commit() override { reports.push_back(fields_); }
  IDiagnostics* GetDiagnostics() override { return nullptr; }

 private:
  void Add(ProgressField field, const std::string& value) {
    fields_ += (fields_.empty() ? "" : " ") + std::to_string(static_cast<u32>(field)) + '=' + value;
  }

  std::string fields_;
};

TEST(Scheduler, EachKindOfRequestHasItsCaption) {
  const std::pair<RequestInfo, std::string> cases[] = {
      {{RequestKind::Open, RunMode::EscapeCancels}, "5=6 5=5"},
      {{.kind = RequestKind::ForegroundSave, .runMode = RunMode::NoCancel, .extraProgress = true},
       "9=1 6=7"},
      {{RequestKind::BackgroundSave, RunMode::EscapeCancels}, "4=4 4=5"},
      {{RequestKind::ReadRecords, RunMode::EscapeCancels}, "7=6"},
      {{RequestKind::Other, RunMode::EscapeCancels}, "8=5"},
  };
  // Taken by copy, so each request can be given its own log although the cases are const.
  for (auto [request, caption] : cases) {
    const auto log = MakeCom<ReportLog>();
    request.progress = log;
    KIOScheduler scheduler(request);
    scheduler.ProgressStart();
    scheduler.SetPosition(500);
    scheduler.SetTotalUnits(2000);
    scheduler.ReportProgress();
    scheduler.ProgressEnd();
    // Position 500 was set while the total was 1000, so with a total of 2000 it is reported as
    // 1000; the end is reported one short, as 1999.
    EXPECT_THAT(log->reports, ElementsAre(caption + " 3=1 1=0 0=1000 2=text",
                                          caption + " 3=3 1=1000 0=2000 13=block",
                                          caption + " 3=2 1=1999 0=2000"));
  }
}

TEST(Scheduler, AProjectionStopsShortOfTheEnd) {
  KIOScheduler scheduler({.progress = MakeCom<ReportLog>(), .projection = 0.4});
  // Each report adds 0.4 of the total of 1000: 400, then 800. The next step would pass the end, so
  // it stops at 950 and stays there.
  for (const u64 position : {400, 800, 950, 950}) {
    scheduler.ReportProgress();
    EXPECT_EQ(scheduler.Position(), position);
  }
}

TEST(Scheduler, AGateLetsInputThroughAndDecidesWhenEscapeCancels) {
  // Refuses the first Escape, which therefore reaches its window.
  struct Gate : IInputGate {
    bool IsInputAllowed() const override { return true; }
    bool CanCancel() const override { return messages > 0; }
    // Counts only input that was passed on, so the first Escape makes CanCancel true for the
    // second.
    void OnInputDispatched(bool dispatched) override { messages += dispatched; }

    int messages = 0;
  } gate;
  struct UntilCancelled : xlsb::KDataInner {
    HRESULT Work() override {
      cancelled.Wait();
      return S_OK;
    }

    Event cancelled;
  };
  const auto work = MakeCom<UntilCancelled>();
  // The work returns only once the listener sets its event, so without a cancel the run below
  // would not end.
  KIOScheduler scheduler({.gate = &gate, .cancelListener = [&] { work->cancelled.Set(); }});
  for (int presses = 0; presses < 2; ++presses) {
    MessageQueue::Current().Post({WM_KEYDOWN, static_cast<u64>(VirtualKey::Escape)});
  }
  ThreadPoolManager pool;
  scheduler.RunOnIOThread(pool, *work);
  EXPECT_TRUE(scheduler.IsCancelled());
  // The second Escape cancelled and was not dispatched, hence one message and not two.
  EXPECT_EQ(gate.messages, 1);
}

}  // namespace
}  // namespace test
