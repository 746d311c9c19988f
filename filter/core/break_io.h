// How readers and writers use the break object of their request.
#pragma once

#include "sdk/break_io.h"
#include "sdk/host_api.h"
#include "sdk/results.h"

namespace xlsb {

/// A request without a break object cannot be cancelled.
inline void ThrowIfCancelled(IBreakIO* breakIO) {
  if (breakIO && breakIO->IsCancelled()) Throw(kCancelled);
}

/// The steps of writing a sheet that touch the host's drawing and package objects.
class IObjectSteps : public Interface {
 public:
  virtual void ExportObjectParts() = 0;
  virtual void WriteCustomPropertyParts() = 0;
  virtual void WriteCustomPropertyRecords() = 0;
  virtual void WriteObjectRecords() = 0;
};

/// Runs one of the four steps on the main thread (without a break object: on this one) and waits
/// for it. Throws the step's failure.
void RunObjectStep(IBreakIO* breakIO, IObjectSteps& steps, MainMessage step);

}  // namespace xlsb
