#pragma once

#include "platform/storage.h"

namespace host {

/// Writes the storage which declares that the package stream of `container` is encrypted.
void WriteDataSpaces(IStorage& container);

}  // namespace host
