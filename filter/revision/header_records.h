// The two records of the revision headers part, in both directions.
#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "sdk/revisions.h"

namespace xlsb {

class KXlsbRecordWriter;

/// What a header says about its log.
struct LogSummary {
  /// Both 0 for a log without numbered changes.
  u32 lowestId = 0;
  u32 highestId = 0;
  std::vector<u32> reviewedIds;

  /// Takes in a change of the log.
  void Add(const RevisionPrefix& change);
};

struct HeaderEntry {
  RevisionHeader header;
  LogSummary summary;
  WStr relationshipId;
};

/// Each throws kDamagedPart for a record that is cut short; a header also for one whose strings or
/// lists run past its end.
HeadersInfo ReadHeadersInfo(FieldCursor fields);
HeaderEntry ReadHeaderEntry(FieldCursor fields);

void WriteHeadersInfo(KXlsbRecordWriter& out, const HeadersInfo& info);
void WriteHeaderEntry(KXlsbRecordWriter& out, const HeaderEntry& entry);

}  // namespace xlsb
