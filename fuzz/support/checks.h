// What must hold for any input, beyond the silence of the sanitizers.
#pragma once

#include "platform/result.h"

namespace fuzz {

/// Ends the process, so that libFuzzer keeps the input, when `promise` is broken.
void Require(bool kept, std::string_view promise, HRESULT result = S_OK);

/// Whether the action has succeeded. A failure must have a cause of its own, which an exception of
/// the standard library or a lack of memory is not.
bool SucceededOrRefused(HRESULT result);

/// The file is refused with a cause; or it opens, can be saved, and what is saved opens again.
void CheckRoundTrip(ByteView file);

}  // namespace fuzz
