/*
 * Reads and writes the prefix and the eight-byte date that revision records share, so that both
 * directions agree field by field. What a prefix holds beyond the known members stays in its
 * AsRead fields and is written back.
 */
#include "filter/revision/revision_fields.h"

#include "filter/core/biff12/record_writer.h"
#include "platform/date_time.h"

namespace xlsb {

TypedPrefix ReadTypedPrefix(FieldCursor& fields) {
  TypedPrefix result;
  result.prefix.reservedAsRead = fields.U32();
  result.prefix.id = fields.U32();
  // The cast takes in any u16, so a type without an enumerator comes through unchanged and callers
  // must cope with it.
  result.type = RevisionType{fields.U16()};
  const auto flags = fields.U16();
  DecodeFlags(flags, rr_prefix::kFlags, result.prefix);
  result.prefix.flagsAsRead = flags;
  result.prefix.sheetId = fields.U16();
  return result;
}

KXlsbRecordWriter& WritePrefix(KXlsbRecordWriter& out, const RevisionPrefix& prefix,
                               RevisionType type) {
  // A first word that was read goes back unchanged; a new record gets 0xFFFFFFFF for a header and
  // 0 for a change.
  return out
      .U32(prefix.reservedAsRead.value_or(type == RevisionType::Header ? rr_header::kMark : 0))
      .U32(prefix.id)
      .U16(type)
      .U16(KeepUnowned(prefix.flagsAsRead, rr_prefix::kOwned,
                       EncodeFlags(prefix, rr_prefix::kFlags)))
      .U16(prefix.sheetId);
}

double ReadXlsbDateTime(FieldCursor& fields) {
  const DateTime time{fields.U16(), fields.U8(), fields.U8(),
                      fields.U8(),  fields.U8(), fields.U8()};
  fields.Skip(sizeof(u8));  // The day of the week.
  return ToOleDate(time).value_or(0);
}

Bytes DateToXlsbDateTime(double date) {
  const auto time = FromOleDate(date);
  FieldWriter out;
  out.U16(time.year).U8(time.month).U8(time.day);
  out.U8(time.hour).U8(time.minute).U8(time.second).U8(WeekdayOf(time));
  return {out.Written().begin(), out.Written().end()};
}

}  // namespace xlsb
