// What the filter's worker and the host share while a request runs: cancel, progress, and the way
// to the main thread.
#pragma once

#include <any>
#include <optional>

#include "platform/com.h"

namespace ThreadLiteLib {
class IThreadpoolSink;
}

/// What a worker can ask of the main thread.
enum class MainMessage : u32 {
  // The payload is an IObjectSteps*.
  ExportObjectParts = 0x8FF0,
  WriteObjectRecords = 0x8FF1,
  WriteCustomPropertyParts = 0x8FF7,
  WriteCustomPropertyRecords = 0x8FF8,
  // The payload is a HostCall.
  NotifyHost = 0x8FF2,
  QueryHost = 0x8FFD,
  // The payload is a FunctionCall.
  CallFunction = 0x8FF5,
};

/// The break object of a request. Progress is a position that moves from 0 to a total.
class IBreakIO : public IUnknown {
 public:
  static constexpr GUID kIid = "4369E057-5C38-4469-8ABC-B03CA635A37D"_guid;

  /// Through the sink the host can cancel the request.
  virtual ThreadLiteLib::IThreadpoolSink& GetSink() = 0;

  virtual bool IsCancelled() = 0;

  /// Whether IsCancelled has ever answered true.
  virtual bool GetResult() const = 0;

  /// Looks for the user's cancel among the calling thread's own key messages.
  virtual bool CheckUserCancel() = 0;

  /// Has the main thread handle the message, and waits until it has.
  virtual void SendToMainThread(std::any payload, MainMessage message) = 0;
  virtual void PostToMainThread(std::any payload, MainMessage message) = 0;

  /// The result of the message handled last.
  virtual HRESULT GetMainThreadResult() const = 0;

  /// Whether the worker may itself touch the host's drawing and package objects.
  virtual bool MayRunOnWorker() const = 0;

  /// Moves to the next fixed percentage; false when there is none left. The first call of an open
  /// also makes `total` the total.
  virtual bool NextStage(u64 total = 0) = 0;

  /// 0 stands for one unit.
  virtual void Advance(u64 units = 0) = 0;

  /// Never moves back. Returns the position that the percentage stands for.
  virtual u64 SetPercent(u32 percent) = 0;

  /// In a save: remembers the position, and later moves to 95 % of that plus `units`.
  virtual void SaveStartPosition() = 0;
  virtual void AdvanceFromBase(u32 units) = 0;

  /// A read has the weighted stages 0 to 9 and a write 0 to 3. A stage with a limit is crossed in
  /// that many steps, any other at once. A step returns the new position.
  virtual void SetReadStageLimit(size_t stage, u64 limit) = 0;
  virtual u64 StepReadStage(size_t stage, std::optional<u64> limit, u64 step) = 0;
  virtual bool IsReadStage3() const = 0;
  virtual void SetStageLimit(size_t stage, u64 limit) = 0;
  virtual u64 StepStage(size_t stage, std::optional<u64> limit, u64 step) = 0;
  virtual double GetMainWriteWeight() const = 0;
};
