// The cell records that hold the old and the new value of a cell change, in both directions.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/record_types.h"
#include "filter/revision/revision_layout.h"

namespace xlsb {

class KXlsbFormulaEncoder;
class KXlsbRecordWriter;
struct RevisionImport;

/// None for a record that is too short, or that names a shared string. A formula that cannot be
/// decoded becomes #VALUE!.
std::optional<RevisionValue> RevisionCellValueToToken(RecordType type, FieldCursor fields,
                                                      RevisionImport& import);

/// The kind of the record that WriteCellValue writes.
rr_cell::ValueKind ValueKindOf(const RevisionValue& value);

/// A formula without tokens is written as a blank.
void WriteCellValue(KXlsbRecordWriter& out, i32 column, const RevisionValue& value,
                    KXlsbFormulaEncoder& encoder);

}  // namespace xlsb
