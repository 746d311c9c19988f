/*
 * Reports progress and cancellation of a request through its scheduler. Progress comes in as steps
 * within weighted stages, as fixed percentages or as plain units, and each is turned into a
 * scheduler position. Cancellation is either found in the scheduler or asked for by the user's
 * keys, and both ways end in IsCancelled, which remembers it.
 */
#include "filter/core/break_objects.h"

#include <algorithm>
#include <cmath>

#include "platform/injected_cancel.h"
#include "platform/keyboard.h"

namespace xlsb {
namespace {

using ThreadLiteLib::WaitMode;

constexpr u32 kOpenPercentages[] = {2, 5, 8, 95};
constexpr u32 kSavePercentages[] = {1, 5, 8, 95, 99};
constexpr double kSubRangeShare = 0.95;

/// Removes key messages up to the first press or release of Escape.
bool TakeEscape(MessageQueue& queue) {
  // Other key messages ahead of Escape are lost; those behind it stay in the queue.
  while (const auto message = queue.Take(kKeyMessages)) {
    const bool moved = message->id == WM_KEYDOWN || message->id == WM_KEYUP;
    if (moved && message->wParam == static_cast<u64>(VirtualKey::Escape)) return true;
  }
  return false;
}

}  // namespace

bool KBreakIO::IsCancelled() {
  // Once true has been returned, GetResult stays true for the life of the object.
  if (!InjectedCancel() && !scheduler_.IsCancelled()) return false;
  cancelSeen_ = true;
  return true;
}

bool KBreakIO::CheckUserCancel() {
  if (!scheduler_.CanCancel()) return false;
  auto& queue = MessageQueue::Current();
  const auto mode = scheduler_.GetWaitMode();
  // The queue is touched only in the mode that applies: one mode merely peeks for a key press, the
  // other takes messages out.
  const bool asked = (mode == WaitMode::AnyInputCancels && queue.Peek(WM_KEYDOWN)) ||
                     (mode == WaitMode::EscapeCancels && TakeEscape(queue));
  if (!asked) return false;
  scheduler_.Cancel();
  // Asking again, instead of returning true, is what records the cancellation for GetResult.
  return IsCancelled();
}

void KBreakIO::SendToMainThread(std::any payload, MainMessage message) {
  pool_.PostToOwner(std::move(payload), static_cast<u32>(message));
}

void KBreakIO::PostToMainThread(std::any payload, MainMessage message) {
  pool_.QueueForOwner(std::move(payload), static_cast<u32>(message));
}

void KBreakIO::Advance(u64 units) {
  // Zero units still move the position by one.
  scheduler_.SetPosition(scheduler_.Position() + std::max<u64>(units, 1));
}

u64 KBreakIO::SetPercent(u32 percent) {
  const auto target = static_cast<u64>(percent / 100.0 * static_cast<double>(scheduler_.Total()));
  // The position never goes back here, yet the target is returned either way: 50 percent of 200 at
  // position 120 returns 100 and stays at 120.
  if (target > scheduler_.Position()) scheduler_.SetPosition(target);
  return target;
}

u64 KBreakIO::StepReadStage(size_t stage, std::optional<u64> limit, u64 step) {
  readStage_ = stage;
  return Step(readStages_, stage, limit, step);
}

u64 KBreakIO::StepStage(size_t stage, std::optional<u64> limit, u64 step) {
  return Step(writeStages_, stage, limit, step);
}

u64 KBreakIO::Step(std::span<ProgressStage> stages, size_t index, std::optional<u64> limit,
                   u64 step) {
  // The last stage, or an index beyond it, completes the progress at once, whatever its limit and
  // step.
  if (index + 1 >= stages.size()) return scheduler_.SetPosition(scheduler_.Total());
  const auto total = static_cast<double>(scheduler_.Total());
  auto& stage = stages[index];
  if (limit) stage.limit = *limit;
  // Worked out on the first step of a stage from the start of the one before, so stages have to be
  // first stepped in order. With a total of 1000, write stage 1 starts at 30 and stage 2 at 30 +
  // 820 = 850.
  if (index > 0 && stage.start == 0) {
    const auto& previous = stages[index - 1];
    stage.start = previous.start + std::llround(total * previous.weight);
  }
  // Without a limit there is no share to work out, so each call adds the stage's whole weight.
  if (stage.limit == 0) {
    return scheduler_.SetPosition(scheduler_.Position() + static_cast<u64>(total * stage.weight));
  }
  // Capping at the limit keeps the share at 1 or less. With a total of 1000, one step of 4 in
  // write stage 1 gives 30 + 1000 * 0.25 * 0.82 = 235.
  stage.done = std::min(stage.done + std::max<u64>(step, 1), stage.limit);
  const auto share = static_cast<double>(stage.done) / static_cast<double>(stage.limit);
  return scheduler_.SetPosition(stage.start + std::llround(total * share * stage.weight));
}

bool KBreakIO::NextFixedStep(std::span<const u32> percentages) {
  if (fixedStepsTaken_ == percentages.size()) return false;
  SetPercent(percentages[fixedStepsTaken_++]);
  return true;
}

bool KYqOpenBreakIO::NextStage(u64 total) {
  if (!NextFixedStep(kOpenPercentages)) return false;
  // The total of the first call counts; later ones are ignored.
  if (FixedStepsTaken() == 1) Scheduler().SetTotalUnits(total);
  return true;
}

bool KYqSaveBreakIO::NextStage(u64 /*total*/) { return NextFixedStep(kSavePercentages); }

void KYqSaveBreakIO::AdvanceFromBase(u32 units) {
  const auto target = static_cast<u64>(kSubRangeShare * static_cast<double>(base_ + units));
  // Keeps the position from going back. A base of 100 and 100 units give 0.95 * 200 = 190.
  Scheduler().SetPosition(std::max(target, Scheduler().Position()));
}

}  // namespace xlsb
