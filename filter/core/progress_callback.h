#pragma once

#include "filter/core/break_io.h"
#include "sdk/progress.h"

namespace xlsb {

/// Turns the bytes read from parts into the progress of a request.
class KProgressCallback final : public IProgressCallback {
 public:
  explicit KProgressCallback(IBreakIO& breakIO) : breakIO_(breakIO) {}

  void Advance(u64 bytes) override { breakIO_.Advance(bytes); }

 private:
  IBreakIO& breakIO_;
};

}  // namespace xlsb
