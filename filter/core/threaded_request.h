// What opens, saves and reads of pivot records share when they run on the worker thread.
#pragma once

#include "filter/core/break_objects.h"
#include "sdk/break_notify.h"

class IKFilterEventNotify;

namespace xlsb {

/// A work item that keeps its result, or the code of what it throws.
class KDataInner : public Implements<IIODataInner> {
 public:
  HRESULT Run() noexcept final {
    return result_ = ResultOf([this] { return Work(); });
  }
  HRESULT GetResult() const final { return result_; }

 private:
  virtual HRESULT Work() = 0;

  HRESULT result_ = E_UNEXPECTED;
};

/// Throws E_NOINTERFACE when the sink is none that a threaded request can use.
ComPtr<IKBreakIONotify> BreakNotifyOf(IKFilterEventNotify* notify);

/// Throws E_FAIL when the host gives no progress object.
ComPtr<IHostProgress> QueryHostProgress(IKFilterEventNotify* notify);

/// Runs `work` between the events RequestBegin, with `kindFlag` and the flag of `mode`, and
/// RequestEnd. The host knows the break object meanwhile. Returns the request's result.
[[nodiscard]] HRESULT RunAnnouncedRequest(IKFilterEventNotify& notify, KBreakIO& breakIO,
                                          IIODataInner& work, u32 kindFlag, RunMode mode);

}  // namespace xlsb
