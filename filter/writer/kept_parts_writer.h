// The side parts that a book keeps as its package stored them. A book without one gets no part.
#pragma once

#include <span>

#include "sdk/kept_parts.h"

namespace xlsb {

class KXlsbWriterEnv;

/// Each a new part of `owner`, under its own kind's relationship and name.
void AddKeptParts(OpenXmlPart& owner, std::span<const KeptPart> parts);

/// Those of the package, the workbook and every sheet.
void WriteKeptParts(KXlsbWriterEnv& env);

}  // namespace xlsb
