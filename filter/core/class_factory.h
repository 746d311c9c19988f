#pragma once

#include "platform/com.h"

namespace xlsb {

/// A new object of one of the classes that the module offers to its host; null for any other.
ComPtr<IUnknown> CreateObject(const GUID& classId);

}  // namespace xlsb
