// The host's part in a request that runs on a worker thread.
#pragma once

#include "sdk/break_io.h"

namespace ThreadLiteLib {
class ThreadPoolManager;
}

/// Answered by the event sink of every open and every threaded save.
class IKBreakIONotify : public IUnknown {
 public:
  static constexpr GUID kIid = "20A8A85A-13CD-4055-9058-F2B71A97733F"_guid;

  /// The break object is borrowed until the next call, which passes null.
  virtual void SetBreakIO(IBreakIO* breakIO) = 0;

  /// A call that the worker addressed to the host, delivered on the main thread.
  virtual HRESULT OnMainThreadCall(u32 code, u64 first, u64 second) = 0;

  /// Null between requests.
  virtual ComPtr<IBreakIO> GetBreakIO() = 0;

  /// A pool that the calling thread owns.
  virtual ThreadLiteLib::ThreadPoolManager& GetThreadPool() = 0;
};
