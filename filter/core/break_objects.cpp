#include "filter/core/break_objects.h"

#include <algorithm>

namespace xlsb {
namespace {

constexpr u32 kOpenPercentages[] = {2, 5, 8, 95};
constexpr u32 kSavePercentages[] = {1, 5, 8, 95, 99};
constexpr double kSubRangeShare = 0.95;

}  // namespace

bool KBreakIO::IsCancelled() {
  if (!scheduler_.IsCancelled()) return false;
  cancelSeen_ = true;
  return true;
}

void KBreakIO::SendToMainThread(std::any payload, MainMessage message) {
  pool_.PostToOwner(std::move(payload), static_cast<u32>(message));
}

void KBreakIO::PostToMainThread(std::any payload, MainMessage message) {
  pool_.QueueForOwner(std::move(payload), static_cast<u32>(message));
}

void KBreakIO::Advance(u64 units) {
  scheduler_.SetPosition(scheduler_.Position() + std::max<u64>(units, 1));
}

u64 KBreakIO::SetPercent(u32 percent) {
  const auto target = static_cast<u64>(percent / 100.0 * static_cast<double>(scheduler_.Total()));
  if (target > scheduler_.Position()) scheduler_.SetPosition(target);
  return target;
}

bool KBreakIO::NextFixedStep(std::span<const u32> percentages) {
  if (fixedStepsTaken_ == percentages.size()) return false;
  SetPercent(percentages[fixedStepsTaken_++]);
  return true;
}

bool KYqOpenBreakIO::NextStage(u64 total) {
  if (!NextFixedStep(kOpenPercentages)) return false;
  if (FixedStepsTaken() == 1) Scheduler().SetTotalUnits(total);
  return true;
}

bool KYqSaveBreakIO::NextStage(u64 /*total*/) { return NextFixedStep(kSavePercentages); }

void KYqSaveBreakIO::AdvanceFromBase(u32 units) {
  const auto target = static_cast<u64>(kSubRangeShare * static_cast<double>(base_ + units));
  Scheduler().SetPosition(std::max(target, Scheduler().Position()));
}

}  // namespace xlsb
