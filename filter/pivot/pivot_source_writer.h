#pragma once

#include "sdk/pivot_source.h"

class OpenXmlPart;

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// Writes the source block of the cache definition `part`, which gets a relationship for each other
/// workbook.
void WritePivotSource(KXlsbWriterEnv& env, OpenXmlPart& part, KXlsbRecordWriter& out,
                      const PivotSource& source);

}  // namespace xlsb
