/*
 * Runs small jobs on the pool and checks what the owner's thread does while it waits: which input
 * it dispatches, swallows, leaves queued or takes as a wish to cancel, and how calls from workers
 * reach it. Job stands for all that the pool talks to and records what it is told. Its two events
 * let a worker hold on until the owner has reported progress or cancelled, which steers the order
 * of the threads without sleeping.
 */
#include "platform/threadlite/thread_pool.h"

#include <atomic>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/keyboard.h"
#include "platform/result.h"

namespace test {
namespace {

using namespace ThreadLiteLib;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr MessageRange kAllMessages{0, 0xFFFF};

/// A job that is also its own delegate, and the window of the messages that a test posts.
class Job : public TaskScheduler, public IThreadpoolSink, public Window {
 public:
  std::function<void()> work = [] {};
  std::function<void()> onReport = [] {};
  bool inputAllowed = false;

  Event cancel;
  // Set after the first report, so a worker that waits for it keeps the owner waiting until then.
  Event reported;
  bool cancelled = false;
  std::vector<u32> calls;
  std::vector<u32> dispatched;

  IThreadpoolSink& GetSink() override { return *this; }
  // Each worker gets its own copy of the function, but what the function captured by reference is
  // shared by all of them.
  std::unique_ptr<WorkThread> CreateWorkItem(size_t) override {
    return std::make_unique<Item>(work);
  }

  void ProgressStart() override {}
  void ProgressEnd() override {}
  Milliseconds GetReportInterval() const override { return Milliseconds(50); }
  void ReportProgress() override {
    // If onReport throws, the event stays unset, and a worker that waits for it is not let go.
    onReport();
    reported.Set();
  }
  bool CanCancel() const override { return true; }
  void Cancel() override {
    cancelled = true;
    cancel.Set();
  }
  // Calls are recorded without a lock because they arrive on the thread that made the job, which
  // is checked here.
  void DispatchMainMessage(const std::any&, u32 id) noexcept override {
    EXPECT_EQ(std::this_thread::get_id(), owner_);
    calls.push_back(id);
  }
  void SetWaitMode(WaitMode) override {}
  WaitMode GetWaitMode() const override { return {}; }
  void OnInputDispatched(bool) override {}
  bool IsInputAllowed() const override { return inputAllowed; }
  void ReportText(std::string_view, bool) override {}
  void OnMessage(const Message& message) override { dispatched.push_back(message.id); }

 private:
  struct Item : WorkThread {
    explicit Item(std::function<void()> work) : work(std::move(work)) {}
    void Run() noexcept override { work(); }

    std::function<void()> work;
  };

  std::thread::id owner_ = std::this_thread::get_id();
};

Message Key(u32 id, VirtualKey key) { return {id, static_cast<u64>(key)}; }

// Empties the queue, oldest message first, so that what one run leaves cannot reach the next.
std::vector<u32> TakeQueuedIds() {
  std::vector<u32> ids;
  while (const auto message = MessageQueue::Current().Take(kAllMessages))
    ids.push_back(message->id);
  return ids;
}

TEST(ThreadPool, EachWaitModeTreatsInputInItsOwnWay) {
  struct Case {
    WaitMode mode;
    bool inputAllowed;
    std::vector<Message> input;
    bool cancels;
    std::vector<u32> dispatched;
    std::vector<u32> left;
  };
  using enum WaitMode;
  const auto escapeDown = Key(WM_KEYDOWN, VirtualKey::Escape);
  const auto escapeUp = Key(WM_KEYUP, VirtualKey::Escape);
  const Message click{WM_LBUTTONUP};
  // Lists left out are empty: nothing was dispatched and nothing stayed in the queue. In
  // ClicksCancel four clicks and an Escape going down do not cancel, but a fifth click does, and
  // so does one release of F5. Where input is allowed, the click is dispatched before the key that
  // was posted ahead of it.
  const Case cases[] = {
      {SwallowInput, true, {escapeDown, click, {WM_POINTERUP}, {kWakeMessage}}, false},
      {EscapeCancels, false, {click, Key(WM_KEYDOWN, VirtualKey::Space)}, false},
      {EscapeCancels, false, {escapeUp}, true},
      {EscapeCancels, false, {{kCancelMessage}}, true},
      {EscapeCancels, true, {escapeUp, click}, false, {WM_LBUTTONUP, WM_KEYUP}},
      {EscapeCancels, true, {Key(WM_SYSKEYDOWN, VirtualKey::Space), escapeDown}, true},
      {AnyInputCancels, false, {{WM_MOUSEMOVE}, {WM_MOUSEWHEEL}}, false, {WM_MOUSEWHEEL}},
      {AnyInputCancels, false, {{WM_LBUTTONDOWN}}, true, {}, {WM_LBUTTONDOWN}},
      {AnyInputCancels, false, {{WM_SYSKEYDOWN}}, false, {}, {WM_SYSKEYDOWN}},
      {ClicksCancel, true, {click, click, click, click, escapeDown}, false},
      {ClicksCancel, true, {click}, false},
      {ClicksCancel, true, {click, click, click, click, click}, true},
      {ClicksCancel, true, {Key(WM_KEYUP, VirtualKey::F5)}, true},
  };
  ThreadPoolManager pool;
  for (const auto& expected : cases) {
    SCOPED_TRACE(&expected - cases);
    Job job;
    job.inputAllowed = expected.inputAllowed;
    // The worker ends only after a report, so the wait outlasts its budget of 1 ms and gets to the
    // posted input.
    job.work = [&] { job.reported.Wait(); };
    for (const auto& message : expected.input) {
      // The job is named as the window, so whatever is dispatched ends up in its OnMessage.
      MessageQueue::Current().Post({message.id, message.wParam, &job});
    }
    pool.Run(job, 1, {.mode = expected.mode, .budget = Milliseconds(1)});
    EXPECT_EQ(job.cancelled, expected.cancels);
    EXPECT_EQ(job.dispatched, expected.dispatched);
    EXPECT_EQ(TakeQueuedIds(), expected.left);
  }
}

TEST(ThreadPool, WithinTheBudgetCallsAreServedAndInputIsLeftAlone) {
  ThreadPoolManager pool;
  Job job;
  // The budget of an hour is not used up, so a report of progress would be wrong.
  job.onReport = [] { ADD_FAILURE(); };
  job.work = [&] {
    for (int round = 0; round < 100; ++round) {
      pool.QueueForOwner({}, 1);
      pool.PostToOwner({}, 2);
    }
  };
  MessageQueue::Current().Post({WM_KEYDOWN});
  pool.Run(job, 4, {.budget = std::chrono::hours(1)});

  // Four workers with 100 rounds each make 400 calls of either kind, and all must have been served
  // when Run returns.
  EXPECT_EQ(std::ranges::count(job.calls, 1), 400);
  EXPECT_EQ(std::ranges::count(job.calls, 2), 400);
  EXPECT_FALSE(job.cancelled);
  EXPECT_THAT(TakeQueuedIds(), ElementsAre(WM_KEYDOWN));
}

TEST(ThreadPool, AWaitThatThrowsFirstCancelsAndJoinsItsWorker) {
  ThreadPoolManager pool;
  Job job;
  bool ended = false;
  // Starting a run from within a run of the same pool throws E_UNEXPECTED, here in the middle of
  // the owner's wait.
  job.onReport = [&] { pool.Run(job, 1, {}); };
  job.work = [&] {
    // The worker cannot end before it is cancelled, so joining it first would hang. What it posts
    // after that must still be delivered.
    job.cancel.Wait();
    pool.PostToOwner({}, 7);
    ended = true;
  };
  EXPECT_EQ(ResultOf([&] { pool.Run(job, 1, {.forcePumping = true}); }), E_UNEXPECTED);
  EXPECT_TRUE(ended);
  EXPECT_THAT(job.calls, ElementsAre(7));
}

TEST(ThreadPool, ATimeOutCancelsTheJob) {
  Job job;
  // Only Cancel lets this worker end, so without the time out the run would not return.
  job.work = [&] { job.cancel.Wait(); };
  ThreadPoolManager().Run(job, 1, {.timeOut = Milliseconds(1)});
  EXPECT_TRUE(job.cancelled);
}

// Without room for a thread's stack, the pool says that it has no thread, rather than failing in
// a way that would be taken for a fault of the file of the request.
TEST(ThreadPool, AThreadThatCannotStartIsNamed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need room of their own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sanitizers need room of their own";
#endif
#endif
  // The limit on memory holds for a whole process, so it is set in a child, which answers through
  // its exit code.
  const auto child = fork();
  if (child == 0) {
    Job job;
    ThreadPoolManager pool;
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    // The first number in statm is the size of the whole address space, in pages.
    statm >> pages;
    // A thread's stack takes megabytes; what is left over is less.
    const rlim_t room = pages * sysconf(_SC_PAGESIZE) + (512 << 10);
    // The room is what the process already uses and 512 KB more. The job and the pool exist by now
    // and need none of it.
    const rlimit limit{room, room};
    setrlimit(RLIMIT_AS, &limit);
    // More threads than the stacks of ended ones that the system keeps for reuse.
    const auto result = ResultOf([&] { pool.Run(job, ThreadPoolManager::kMaxWorkers, {}); });
    // Ends the child at once, without running the exit handlers and the remaining tests that it
    // inherited.
    _exit(result == kThreadsUnavailable ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ThreadPool, ADeferredMessageComesBackUnlessItWasVoided) {
  ThreadPoolManager pool;
  // This is set once and holds for both runs below.
  pool.DeferMessage(WM_KEYUP, WM_KEYDOWN);
  const auto swallow = [&](std::initializer_list<u32> ids) {
    Job job;
    job.work = [&] { job.reported.Wait(); };
    for (const auto id : ids) MessageQueue::Current().Post({id});
    pool.Run(job, 1, {.mode = WaitMode::SwallowInput, .forcePumping = true});
    return TakeQueuedIds();
  };
  // One key down voids one key up: a down and an up leave nothing, while two ups and a down leave
  // one up to come back after the run.
  EXPECT_THAT(swallow({WM_KEYDOWN, WM_KEYUP}), IsEmpty());
  EXPECT_THAT(swallow({WM_KEYUP, WM_KEYDOWN, WM_KEYUP}), ElementsAre(WM_KEYUP));
}

}  // namespace
}  // namespace test
