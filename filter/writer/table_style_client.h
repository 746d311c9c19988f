#pragma once

#include "sdk/table_styles.h"

namespace xlsb {

class KXlsbRecordWriter;

/// Writes the BrtTableStyleClient record of a table or a pivot table.
void WriteTableStyleClient(KXlsbRecordWriter& out, const TableStyleInfo& info,
                           const ITableStyles& styles, bool pivot);

}  // namespace xlsb
