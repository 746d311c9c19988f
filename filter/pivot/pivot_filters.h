// The records of a pivot filter: its own, and inside it an AutoFilter of one column with the
// operands.
#pragma once

#include <optional>

#include "sdk/pivot_filter.h"

namespace xlsb {

class KXlsbRecordReader;
class KXlsbRecordWriter;

/// Whether the filter goes by the values of a data field.
bool UsesDataField(PivotFilterType type);

/// Takes the filter that the current record begins; none when that record is too short.
std::optional<PivotFilterDesc> ReadPivotFilter(KXlsbRecordReader& records);

void WritePivotFilter(KXlsbRecordWriter& out, const PivotFilterDesc& filter);

}  // namespace xlsb
