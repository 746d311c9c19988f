#pragma once

#include "platform/types.h"
#include "sdk/host_api.h"

/// Told of the bytes that a reader takes from a part, on the reader's thread.
class IProgressCallback : public Interface {
 public:
  virtual void Advance(u64 bytes) = 0;
};
