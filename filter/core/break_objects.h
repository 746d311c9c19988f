/*
 * Defines the progress and cancellation object of a request, with variants for opening and saving.
 * The base keeps two tables of weighted stages, one for reading and one for writing, and leaves
 * the coarse steps as stubs. The variants replace these stubs with fixed percentages, and saving
 * can also count units from a remembered position.
 */
#pragma once

#include <array>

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
  // Tells whether IsCancelled has ever returned true, without asking the scheduler anew.
  bool GetResult() const override { return cancelSeen_; }
  bool CheckUserCancel() override;

  void SendToMainThread(std::any payload, MainMessage message) override;
  void PostToMainThread(std::any payload, MainMessage message) override;
  HRESULT GetMainThreadResult() const override { return scheduler_.MainThreadResult(); }
  bool MayRunOnWorker() const override { return false; }

  // The base has no fixed steps to use up, so there is always a next stage.
  bool NextStage(u64 /*total*/) override { return true; }
  void Advance(u64 units) override;
  u64 SetPercent(u32 percent) override;
  void SaveStartPosition() override {}
  void AdvanceFromBase(u32 /*units*/) override {}

  // A stage outside the table throws std::out_of_range here, whereas stepping it completes the
  // progress.
  void SetReadStageLimit(size_t stage, u64 limit) override { readStages_.at(stage).limit = limit; }
  u64 StepReadStage(size_t stage, std::optional<u64> limit, u64 step) override;
  // Goes by the stage last passed to StepReadStage, or 0 before the first call.
  bool IsReadStage3() const override { return readStage_ == 3; }
  void SetStageLimit(size_t stage, u64 limit) override { writeStages_.at(stage).limit = limit; }
  u64 StepStage(size_t stage, std::optional<u64> limit, u64 step) override;
  double GetMainWriteWeight() const override { return writeStages_[1].weight; }

 protected:
  /// Moves to the next of `percentages`; false when they are used up.
  bool NextFixedStep(std::span<const u32> percentages);
  size_t FixedStepsTaken() const { return fixedStepsTaken_; }

 private:
  // A limit of 0 means that none is known, and a start of 0 that it has not been worked out yet.
  struct ProgressStage {
    double weight = 0;
    u64 limit = 0;
    u64 done = 0;
    u64 start = 0;
  };

  u64 Step(std::span<ProgressStage> stages, size_t index, std::optional<u64> limit, u64 step);

  ThreadLiteLib::KIOScheduler& scheduler_;
  ThreadLiteLib::ThreadPoolManager& pool_;
  // Atomic, unlike the counters below, so it can be read while another thread is in IsCancelled.
  std::atomic<bool> cancelSeen_ = false;
  size_t fixedStepsTaken_ = 0;
  size_t readStage_ = 0;
  // The weights are shares of the total and add up to 1, as do those for writing; changing one
  // means adjusting others.
  std::array<ProgressStage, 10> readStages_{
      {{0.03}, {0.08}, {0.12}, {0.07}, {0.25}, {0.18}, {0.10}, {0.09}, {0.05}, {0.03}}};
  std::array<ProgressStage, 4> writeStages_{{{0.03}, {0.82}, {0.12}, {0.03}}};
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
  // Has to be called before AdvanceFromBase, which otherwise counts from 0.
  void SaveStartPosition() override { base_ = Scheduler().Position(); }
  void AdvanceFromBase(u32 units) override;

 private:
  u64 base_ = 0;
};

}  // namespace xlsb
