#pragma once

#include <any>

#include "platform/com.h"

namespace xlsb {

/// The payload of MainMessage::NotifyHost and QueryHost: a call of the object's IKBreakIONotify.
struct HostCall {
  ComPtr<IUnknown> object;
  u32 code = 0;
  u64 first = 0;
  u64 second = 0;
};

/// The payload of MainMessage::CallFunction.
struct FunctionCall {
  void (*function)(void* first, void* second, u32 reason) = nullptr;
  void* first = nullptr;
  void* second = nullptr;
};

/// Does on the main thread what a worker asks for.
class KYqMainThreadProc {
 public:
  /// An id that is no MainMessage gives S_OK. What a step throws is passed on.
  static HRESULT ProcessMainMessage(const std::any& payload, u32 messageId);
};

}  // namespace xlsb
