// Blocks that a save gives back as they were read must be blocks that the next reader can follow.
#pragma once

#include <span>

#include "filter/core/biff12/record_group.h"
#include "sdk/foreign_blocks.h"

namespace xlsb {

/// Whether each of the `blocks` that opens among `records` is closed by its own end record, inside
/// any block that holds it, and each record of a fixed size has that size.
bool IsWellFormedBlock(std::span<const KeptRecord> records, std::span<const RecordRange> blocks);

}  // namespace xlsb
