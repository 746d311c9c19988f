#pragma once

#include "platform/result.h"

class OpenXmlPart;

namespace xlsb {

struct RevisionImport;

/// Hands the renames of a log to the importer, and then all of its changes. It stops at the first
/// failure.
[[nodiscard]] HRESULT ReadRevisionLog(OpenXmlPart& log, RevisionImport& import);

}  // namespace xlsb
