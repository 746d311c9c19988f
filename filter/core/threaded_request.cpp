/*
 * Runs a work item on the I/O thread and tells the host of its begin and end. RunAnnouncedRequest
 * first gets the host's break interface, registers the break object there and only then fires
 * RequestBegin, so the host can already reach that object while it handles the event.
 */
#include "filter/core/threaded_request.h"

#include "platform/scope_exit.h"
#include "sdk/event_notify.h"

namespace xlsb {
namespace {

u32 FlagOf(RunMode mode) {
  switch (mode) {
    case RunMode::AnyInputCancels: return request_flags::kAnyInputCancels;
    case RunMode::EscapeCancels: return request_flags::kEscapeCancels;
    case RunMode::NoCancel: return request_flags::kNoCancel;
  }
  return 0;
}

}  // namespace

ComPtr<IKBreakIONotify> BreakNotifyOf(IKFilterEventNotify* notify) {
  auto host = Query<IKBreakIONotify>(notify);
  if (!host) Throw(E_NOINTERFACE);
  return host;
}

ComPtr<IHostProgress> QueryHostProgress(IKFilterEventNotify* notify) {
  VARIANT answer = ComPtr<IUnknown>();
  if (notify) notify->FireEvent(FilterEvent::QueryProgress, 0, &answer);
  const auto* object = std::get_if<ComPtr<IUnknown>>(&answer);
  auto progress = Query<IHostProgress>(object ? object->Get() : nullptr);
  if (!progress) Throw(E_FAIL);
  return progress;
}

HRESULT RunAnnouncedRequest(IKFilterEventNotify& notify, KBreakIO& breakIO, IIODataInner& work,
                            u32 kindFlag, RunMode mode) {
  const auto host = BreakNotifyOf(&notify);
  host->SetBreakIO(&breakIO);
  // Runs after RequestEnd has fired, and also when a call below throws, so that the host is not
  // left with a pointer to the caller's break object.
  const ScopeExit unregister([&] { host->SetBreakIO(nullptr); });

  notify.FireEvent(FilterEvent::RequestBegin, kindFlag | FlagOf(mode));
  // An exception from the scheduler or the work becomes a code here, so RequestEnd still fires
  // after a failed request.
  const auto result = ResultOf([&] {
    breakIO.Scheduler().RunOnIOThread(host->GetThreadPool(), work);
    return work.GetResult();
  });
  notify.FireEvent(FilterEvent::RequestEnd, breakIO.GetResult());
  return result;
}

}  // namespace xlsb
