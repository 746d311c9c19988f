#pragma once

#include <any>
#include <string_view>

#include "platform/message_queue.h"

namespace ThreadLiteLib {

/// What a wait does with the user's input.
enum class WaitMode : u32 {
  SwallowInput = 0,
  EscapeCancels = 1,
  AnyInputCancels = 2,
  /// F5, or the fifth click.
  ClicksCancel = 3,
};

/// Posted to a waiting thread, it counts as the key that cancels.
inline constexpr u32 kCancelMessage = 0x4C2F;

/// Only wakes a waiting thread, which removes it.
inline constexpr u32 kWakeMessage = 0x8FFF;

/// The delegate of a wait. It is called on the waiting thread; CanCancel, Cancel and GetWaitMode
/// may be called on any.
class IThreadpoolSink {
 public:
  virtual void ProgressStart() = 0;
  virtual void ProgressEnd() = 0;
  virtual Milliseconds GetReportInterval() const = 0;
  virtual void ReportProgress() = 0;

  virtual bool CanCancel() const = 0;
  virtual void Cancel() = 0;

  /// Runs a call that a worker has sent or posted.
  virtual void DispatchMainMessage(const std::any& payload, u32 messageId) noexcept = 0;

  virtual void SetWaitMode(WaitMode mode) = 0;
  virtual WaitMode GetWaitMode() const = 0;

  /// Called after each turn of a wait that allows input, and after each message dispatched.
  virtual void OnInputDispatched(bool dispatched) = 0;
  virtual bool IsInputAllowed() const = 0;

  /// A trace text; with `report`, one that tells of a failure.
  virtual void ReportText(std::string_view text, bool report) = 0;

 protected:
  ~IThreadpoolSink() = default;
};

}  // namespace ThreadLiteLib
