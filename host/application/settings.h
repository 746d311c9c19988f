// The configuration behind sdk/settings.h. It starts empty and lasts as long as the process.
#pragma once

#include <optional>

#include "sdk/settings.h"

namespace host {

/// Without a value, the entry is removed.
void SetRegistryValue(RegistryRoot root, WStrView key, WStrView name, std::optional<WStr> value);

void SetFeatureState(HostFeature feature, u32 state);

}  // namespace host
