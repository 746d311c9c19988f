/*
 * Drives the progress objects of an open and a save by hand and reads the resulting position from
 * the scheduler they share with the fixture. Further tests cover cancelling by key and the calls
 * sent to the main thread.
 */
#include "filter/core/break_objects.h"

#include <gmock/gmock.h>

#include "filter/core/main_thread_proc.h"
#include "platform/keyboard.h"

namespace test {
namespace {

using namespace ThreadLiteLib;
using testing::ElementsAre;

class BreakObject : public testing::Test {
 protected:
  template <class Form>
  ComPtr<IBreakIO> Make() {
    return MakeCom<Form>(scheduler_, pool_);
  }

  // Steps until NextStage returns false and notes the scheduler's position after each successful
  // step.
  std::vector<u64> FixedSteps(IBreakIO& breakIO, u64 total) {
    std::vector<u64> positions;
    while (breakIO.NextStage(total)) positions.push_back(scheduler_.Position());
    return positions;
  }

  // The scheduler and the pool outlive the object under test, which is a local of the test body.
  KIOScheduler scheduler_{{}};
  ThreadPoolManager pool_;
};

TEST_F(BreakObject, AnOpenTakesItsTotalAtTheFirstStepAndNeverPassesIt) {
  const auto breakIO = Make<xlsb::KYqOpenBreakIO>();
  EXPECT_THAT(FixedSteps(*breakIO, 2000), ElementsAre(40, 100, 160, 1900));
  // Returns 50 percent of the total of 2000 but leaves the scheduler at 1900, as the next Advance
  // shows by landing on 1901.
  EXPECT_EQ(breakIO->SetPercent(50), 1000u);
  breakIO->Advance();
  EXPECT_EQ(scheduler_.Position(), 1901u);
  breakIO->Advance(500);
  // 1901 + 500 would pass the total, so the position stops at 2000.
  EXPECT_EQ(scheduler_.Position(), 2000u);
}

TEST_F(BreakObject, ASaveHasFiveStepsAndASubRangeThatNeverMovesBack) {
  const auto breakIO = Make<xlsb::KYqSaveBreakIO>();
  EXPECT_THAT(FixedSteps(*breakIO, 0), ElementsAre(10, 50, 80, 950, 990));
  scheduler_.SetPosition(100);
  breakIO->SaveStartPosition();
  breakIO->AdvanceFromBase(1);
  EXPECT_EQ(scheduler_.Position(), 100u);
  breakIO->AdvanceFromBase(101);
  EXPECT_EQ(scheduler_.Position(), 190u);
}

TEST_F(BreakObject, WeightedStagesFollowOneAnother) {
  const auto breakIO = Make<xlsb::KBreakIO>();
  EXPECT_EQ(breakIO->StepStage(0, std::nullopt, 0), 30u);
  // With a limit of 4, stage 1 covers the way from 30 to 850 in steps of 205; a fifth step stays
  // at 850.
  breakIO->SetStageLimit(1, 4);
  for (const u64 position : {235, 440, 645, 850, 850}) {
    EXPECT_EQ(breakIO->StepStage(1, std::nullopt, 0), position);
  }
  EXPECT_EQ(breakIO->StepStage(2, 10, 5), 910u);
  EXPECT_EQ(breakIO->StepReadStage(9, 10, 1), 1000u);
}

TEST_F(BreakObject, FindsTheUsersCancelAmongTheThreadsKeys) {
  const auto breakIO = Make<xlsb::KBreakIO>();
  auto& queue = MessageQueue::Current();
  scheduler_.SetWaitMode(WaitMode::EscapeCancels);
  queue.Post({WM_KEYDOWN, static_cast<u64>(VirtualKey::Space)});
  EXPECT_FALSE(breakIO->CheckUserCancel());
  EXPECT_FALSE(breakIO->GetResult());
  // The release of Escape is enough to cancel, and the Space before it is not.
  queue.Post({WM_KEYUP, static_cast<u64>(VirtualKey::Escape)});
  EXPECT_TRUE(breakIO->CheckUserCancel());
  EXPECT_TRUE(breakIO->GetResult());
  // The polls have taken both key messages off the queue.
  EXPECT_FALSE(queue.Peek(kKeyMessages));
}

TEST(MainThreadProc, CallsWhatItIsSentAndIgnoresOtherMessages) {
  u32 seen = 0;
  const xlsb::FunctionCall call{[](void* out, void*, u32 n) { *static_cast<u32*>(out) = n; },
                                &seen};
  // The unknown message goes first, while seen is still 0, because S_OK alone does not tell
  // whether the function was called.
  EXPECT_EQ(xlsb::KYqMainThreadProc::ProcessMainMessage(call, 0x8FF6), S_OK);
  EXPECT_EQ(seen, 0u);
  EXPECT_EQ(xlsb::KYqMainThreadProc::ProcessMainMessage(call, 0x8FF5), S_OK);
  EXPECT_EQ(seen, 5u);
  EXPECT_EQ(xlsb::KYqMainThreadProc::ProcessMainMessage(xlsb::HostCall(), 0x8FF2), E_NOINTERFACE);
}

}  // namespace
}  // namespace test
