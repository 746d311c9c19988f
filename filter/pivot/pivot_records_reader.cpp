/*
 * Feeds the rows of a records part to a sink. A row comes either packed into one BrtPCRRecord or
 * as a BrtPCRRecordDt followed by a record for each value, and a handler map sends each record to
 * its method. OpenRecord and FlushRecord share inRecord_, which keeps the sink's BeginRecord and
 * EndRecord in turn.
 */
#include "filter/pivot/pivot_records_reader.h"

#include "filter/core/biff12/record_handler_map.h"
#include "filter/pivot/pivot_values.h"
#include "sdk/results.h"

namespace xlsb {

void KPivotCacheRecordsReader::Read(IStream& stream) {
  using Self = KPivotCacheRecordsReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtPCRRecord, &Self::OnBrtPCRRecord},
      {BrtPCRRecordDt, &Self::OnEndOfRow},
      {BrtEndPivotCacheRecords, &Self::OnEndOfRow},
      {BrtPCDIIndex, &Self::OnBrtPCDIIndex},
      {BrtPCDIMissing, &Self::OnItem},
      {BrtPCDINumber, &Self::OnItem},
      {BrtPCDIBoolean, &Self::OnItem},
      {BrtPCDIError, &Self::OnItem},
      {BrtPCDIString, &Self::OnItem},
      {BrtPCDIDatetime, &Self::OnItem},
  });
  records_.Attach(stream);
  if (!kHandlers.ReadThrough(BrtEndPivotCacheRecords, *this, records_)) Throw(kDamagedPart);
}

void KPivotCacheRecordsReader::OnBrtPCRRecord(FieldCursor fields) {
  // A row of separate values has no end record of its own, so it may still be open here.
  FlushRecord();
  OpenRecord();
  // A value that is not wholly there ends the row's values.
  while (!fields.AtEnd()) {
    // Packed values carry no type, so the sink is asked before each one what comes next.
    const auto kind = sink_.GetNextFieldKind();
    if (kind.isIndex) {
      const auto index = fields.U32();
      if (fields.Overran()) break;
      sink_.AddIndex(index);
    } else {
      auto value = ReadPivotValue(CompactFormOf(kind.types), fields);
      if (!value) break;
      sink_.AddValue(std::move(*value));
    }
  }
  FlushRecord();
}

void KPivotCacheRecordsReader::OnBrtPCDIIndex(FieldCursor fields) {
  // A short record is left out before OpenRecord, so it cannot begin a row by itself.
  if (fields.Left() < sizeof(u32)) return;
  OpenRecord();
  sink_.AddIndex(fields.U32());
}

void KPivotCacheRecordsReader::OnItem(FieldCursor fields) {
  auto value = ReadPivotValue(records_.Type(), fields);
  if (!value) return;
  OpenRecord();
  sink_.AddValue(std::move(*value));
}

// The marker closes the row before it but opens none; the first value does that, so a marker
// without values gives no row.
void KPivotCacheRecordsReader::OnEndOfRow(FieldCursor) { FlushRecord(); }

void KPivotCacheRecordsReader::OpenRecord() {
  if (!std::exchange(inRecord_, true)) sink_.BeginRecord();
}

void KPivotCacheRecordsReader::FlushRecord() {
  if (std::exchange(inRecord_, false)) sink_.EndRecord();
}

}  // namespace xlsb
