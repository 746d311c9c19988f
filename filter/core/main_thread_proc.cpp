#include "filter/core/break_io.h"

namespace xlsb {

void RunObjectStep(IBreakIO* breakIO, IObjectSteps& steps, MainMessage step) {
  if (breakIO && !breakIO->MayRunOnWorker()) {
    breakIO->SendToMainThread(&steps, step);
    return ThrowIfFailed(breakIO->GetMainThreadResult());
  }
  switch (step) {
    case MainMessage::ExportObjectParts: return steps.ExportObjectParts();
    case MainMessage::WriteObjectRecords: return steps.WriteObjectRecords();
    case MainMessage::WriteCustomPropertyParts: return steps.WriteCustomPropertyParts();
    case MainMessage::WriteCustomPropertyRecords: return steps.WriteCustomPropertyRecords();
    default: Throw(E_INVALIDARG);
  }
}

}  // namespace xlsb
