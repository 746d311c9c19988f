// There is no class registry here. A class is known by a stand-in ProgID that spells its id, and no
// other ProgID resolves.
#pragma once

#include "platform/guid.h"

WStr ProgIDFromCLSID(const GUID& classId);
std::optional<GUID> CLSIDFromProgID(WStrView progId);
