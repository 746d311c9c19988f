// The host's display of a running request, and its collector of diagnostics.
#pragma once

#include <array>
#include <map>

#include "platform/com.h"
#include "sdk/host_api.h"

/// How the user can cancel a request.
enum class RunMode : u32 { AnyInputCancels = 0, EscapeCancels = 1, NoCancel = 2 };

enum class ProgressField : u32 {
  Total = 0,
  Position = 1,
  FileName = 2,
  Phase = 3,
  // A report sets one of these, which says what is going on, to a ProgressCaption.
  BackgroundSave = 4,
  Open = 5,
  Save = 6,
  ReadRecords = 7,
  OtherWork = 8,
  /// 1 when the request belongs to a larger one that has its own display.
  ExtraProgress = 9,
  Status = 13,
};

enum class ProgressPhase : u32 { Start = 1, End = 2, Running = 3 };

enum class ProgressCaption : u32 { InBackground = 4, PressEscape = 5, Reading = 6, Writing = 7 };

/// What a request tells its host, and no one else, with each report while it runs. That of an open
/// or a save is all zero.
struct ProgressStatus {
  std::array<u8, 16> tag{};
  double value = 0;
  u32 code = 0;
};

class IDiagnostics : public Interface {
 public:
  /// A step of the wait for the worker.
  virtual void Trace(WStrView text) = 0;

  /// A failure that is of interest to the host's makers.
  virtual void ReportEvent(WStrView name, const std::map<WStr, WStr>& fields) noexcept = 0;
};

/// Called on the main thread. A report is a Reset, the fields that it sets, and a Commit.
class IHostProgress : public IUnknown {
 public:
  static constexpr GUID kIid = "98BAF1CB-BD97-461F-BC71-F6B8D6758A8C"_guid;

  virtual void Reset() = 0;
  virtual void SetBlock(ProgressField field, const ProgressStatus& status) = 0;
  virtual void SetText(ProgressField field, WStrView text) = 0;
  virtual void SetValue(ProgressField field, u32 value) = 0;
  virtual void Commit() = 0;

  /// Null when the host collects none.
  virtual IDiagnostics* GetDiagnostics() = 0;
};
