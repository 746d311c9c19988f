// The values of a pivot cache, as its definition and its records store them.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/record_types.h"
#include "sdk/pivot_value.h"

namespace xlsb {

class KXlsbRecordWriter;

/// Reads the eight bytes of a date and time.
PackedDate PackDateTime(FieldCursor& fields);

/// The record that holds such a value alone.
RecordType ItemRecordOf(const PivotValue& value);

/// The record that also holds the attributes of a shared item.
RecordType WithAttributes(RecordType itemRecord);
RecordType WithoutAttributes(RecordType record);

/// The record whose value a compact row holds, without a header, for a field of those types.
RecordType CompactFormOf(const PivotValueTypes& types);

/// Reads the value that an item record begins with; none when too few bytes are left.
std::optional<PivotValue> ReadPivotValue(RecordType itemRecord, FieldCursor& fields);

/// Appends the value to the record being written.
void WritePivotValue(KXlsbRecordWriter& out, const PivotValue& value);

void WriteItemRecord(KXlsbRecordWriter& out, const PivotValue& value);

}  // namespace xlsb
