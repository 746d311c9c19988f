#pragma once

#include "platform/types.h"

namespace xlsb {

class KXlsbWriterEnv;

/// The one block of cell metadata, which the anchor of every dynamic array refers to.
inline constexpr u32 kDynamicArrayMetadataIndex = 1;

/// Writes the metadata part, after the sheets. A book with neither dynamic arrays nor rich values
/// gets none. Block n of the value metadata, counted from 1, is for the n-th rich value.
void WriteMetadataPart(KXlsbWriterEnv& env, u32 richValueCount);

}  // namespace xlsb
