#pragma once

#include "host/revision/change_history.h"

namespace host {

/// Writes a change to the exporter's open log, and throws its failure.
void Replay(const Change& change, IChangesExporter& exporter);

}  // namespace host
