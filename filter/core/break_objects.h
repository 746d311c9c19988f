#pragma once

#include <span>

#include "filter/core/io_scheduler.h"
#include "sdk/break_io.h"

namespace xlsb {

/// Turns stages, percentages and steps into positions of the request's scheduler.
class KBreakIO : public Implements<IBreakIO> {
 public:
  /// Both are borrowed: the object is of no use once its request has ended.
  KBreakIO(ThreadLiteLib::KIOScheduler& scheduler, ThreadLiteLib::ThreadPoolManager& pool)
      : scheduler_(scheduler), pool_(pool) {}

  ThreadLiteLib::KIOScheduler& Scheduler() const { return scheduler_; }

  ThreadLiteLib::IThreadpoolSink& GetSink() override { return scheduler_; }
  bool IsCancelled() override;
  bool GetResult() const override { return cancelSeen_; }

  void SendToMainThread(std::any payload, MainMessage message) override;
  void PostToMainThread(std::any payload, MainMessage message) override;
  HRESULT GetMainThreadResult() const override { return scheduler_.MainThreadResult(); }
  bool MayRunOnWorker() const override { return false; }

  bool NextStage(u64 /*total*/) override { return true; }
  void Advance(u64 units) override;
  u64 SetPercent(u32 percent) override;
  void SaveStartPosition() override {}
  void AdvanceFromBase(u32 /*units*/) override {}

 protected:
  /// Moves to the next of `percentages`; false when they are used up.
  bool NextFixedStep(std::span<const u32> percentages);
  size_t FixedStepsTaken() const { return fixedStepsTaken_; }

 private:
  ThreadLiteLib::KIOScheduler& scheduler_;
  ThreadLiteLib::ThreadPoolManager& pool_;
  std::atomic<bool> cancelSeen_ = false;
  size_t fixedStepsTaken_ = 0;
};

class KYqOpenBreakIO : public KBreakIO {
 public:
  using KBreakIO::KBreakIO;

  bool NextStage(u64 total) override;
};

class KYqSaveBreakIO : public KBreakIO {
 public:
  using KBreakIO::KBreakIO;

  bool NextStage(u64 total) override;
  void SaveStartPosition() override { base_ = Scheduler().Position(); }
  void AdvanceFromBase(u32 units) override;

 private:
  u64 base_ = 0;
};

}  // namespace xlsb
