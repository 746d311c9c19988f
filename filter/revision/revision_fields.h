// The fields that several records of a change history have, in both directions.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/revision/revision_layout.h"

namespace xlsb {

class KXlsbRecordWriter;

struct TypedPrefix {
  RevisionPrefix prefix;
  RevisionType type{};
};

TypedPrefix ReadTypedPrefix(FieldCursor& fields);
inline RevisionPrefix ReadPrefix(FieldCursor& fields) { return ReadTypedPrefix(fields).prefix; }

KXlsbRecordWriter& WritePrefix(KXlsbRecordWriter& out, const RevisionPrefix& prefix,
                               RevisionType type);

/// Gives an OLE date, which is 0 for a day that the calendar does not have.
double ReadXlsbDateTime(FieldCursor& fields);

Bytes DateToXlsbDateTime(double date);

}  // namespace xlsb
