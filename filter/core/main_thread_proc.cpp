/*
 * Dispatches a message id and its type-erased payload to a step of IObjectSteps, to the host's
 * IKBreakIONotify or to a plain function. The id alone decides which type the payload is cast to,
 * so whoever sends a message must pair the two correctly. RunObjectStep either goes through the
 * break IO or calls the dispatcher directly, and throws on a failed result both ways.
 */
#include "filter/core/main_thread_proc.h"

#include "filter/core/break_io.h"
#include "sdk/break_notify.h"

namespace xlsb {
namespace {

constexpr u32 kCalledOnMainThread = 5;

// The cast needs exactly an IObjectSteps*; a payload that holds a pointer to a derived class
// throws std::bad_any_cast.
HRESULT RunStep(const std::any& payload, void (IObjectSteps::*step)()) {
  (std::any_cast<IObjectSteps*>(payload)->*step)();
  return S_OK;
}

HRESULT Run(const HostCall& call) {
  const auto host = Query<IKBreakIONotify>(call.object.Get());
  return host ? host->OnMainThreadCall(call.code, call.first, call.second) : E_NOINTERFACE;
}

HRESULT Run(const FunctionCall& call) {
  call.function(call.first, call.second, kCalledOnMainThread);
  return S_OK;
}

}  // namespace

HRESULT KYqMainThreadProc::ProcessMainMessage(const std::any& payload, u32 messageId) {
  using enum MainMessage;
  switch (static_cast<MainMessage>(messageId)) {
    case ExportObjectParts: return RunStep(payload, &IObjectSteps::ExportObjectParts);
    case WriteObjectRecords: return RunStep(payload, &IObjectSteps::WriteObjectRecords);
    case WriteCustomPropertyParts: return RunStep(payload, &IObjectSteps::WriteCustomPropertyParts);
    case WriteCustomPropertyRecords:
      return RunStep(payload, &IObjectSteps::WriteCustomPropertyRecords);
    case NotifyHost:
    case QueryHost: return Run(std::any_cast<const HostCall&>(payload));
    case CallFunction: return Run(std::any_cast<const FunctionCall&>(payload));
  }
  return S_OK;
}

void RunObjectStep(IBreakIO* breakIO, IObjectSteps& steps, MainMessage step) {
  if (breakIO && !breakIO->MayRunOnWorker()) {
    breakIO->SendToMainThread(&steps, step);
    // SendToMainThread gives no result here, so the outcome has to be fetched after it.
    ThrowIfFailed(breakIO->GetMainThreadResult());
  } else {
    ThrowIfFailed(KYqMainThreadProc::ProcessMainMessage(&steps, static_cast<u32>(step)));
  }
}

}  // namespace xlsb
