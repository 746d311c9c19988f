/*
 * Converts pivot cache values between record bytes and PivotValue. The record type decides how
 * bytes are read: ReadPivotValue gets it from its caller, while WriteItemRecord derives it from
 * the value through ItemRecordOf. Reading understands only the plain types, so a record with
 * attributes must go through WithoutAttributes first.
 */
#include "filter/pivot/pivot_values.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/core/biff12/record_writer.h"
#include "platform/overloaded.h"

namespace xlsb {
namespace {

constexpr auto kAttributeForms = MakeMapping<RecordType, RecordType>({
    {BrtPCDIMissing, BrtPCDIAMissing},
    {BrtPCDINumber, BrtPCDIANumber},
    {BrtPCDIBoolean, BrtPCDIABoolean},
    {BrtPCDIError, BrtPCDIAError},
    {BrtPCDIString, BrtPCDIAString},
    {BrtPCDIDatetime, BrtPCDIADatetime},
});

// A missing value reads no bytes, nor does a type not listed here: BrtPCDIAString, passed
// unconverted, would give an empty value and leave its text unread.
PivotValue ReadValue(RecordType itemRecord, FieldCursor& fields) {
  switch (itemRecord) {
    case BrtPCDINumber: return fields.F64();
    case BrtPCDIBoolean: return fields.U8() != 0;
    case BrtPCDIError: return MapBiffErrorToHostError(fields.U8());
    case BrtPCDIString: return fields.ReadXLWideString();
    case BrtPCDIDatetime: return PackDateTime(fields);
    default: return {};
  }
}

}  // namespace

PackedDate PackDateTime(FieldCursor& fields) {
  // Braces evaluate the reads from left to right, which function arguments would not promise.
  return {.year = fields.U16(),
          .month = fields.U16(),
          .day = fields.U8(),
          .hour = fields.U8(),
          .minute = fields.U8(),
          .second = fields.U8()};
}

RecordType ItemRecordOf(const PivotValue& value) {
  return std::visit(
      Overloaded{[](std::monostate) { return BrtPCDIMissing; },
                 [](double) { return BrtPCDINumber; }, [](bool) { return BrtPCDIBoolean; },
                 [](ErrorCode) { return BrtPCDIError; }, [](const WStr&) { return BrtPCDIString; },
                 [](PackedDate) { return BrtPCDIDatetime; }},
      value);
}

RecordType WithAttributes(RecordType itemRecord) {
  return kAttributeForms.Forward(itemRecord).value_or(itemRecord);
}

RecordType WithoutAttributes(RecordType record) {
  return kAttributeForms.Backward(record).value_or(record);
}

// Numbers outrank the rest: numbers with text give BrtPCDINumber. Dates with text give
// BrtPCDIString, as does a field with none of the three.
RecordType CompactFormOf(const PivotValueTypes& types) {
  if (types.hasNumbers) return BrtPCDINumber;
  return types.hasDates && !types.hasText ? BrtPCDIDatetime : BrtPCDIString;
}

std::optional<PivotValue> ReadPivotValue(RecordType itemRecord, FieldCursor& fields) {
  auto value = ReadValue(itemRecord, fields);
  // One check after the read covers a string too, whose length is known only from its own bytes. A
  // missing item still returns a value, an empty one.
  if (fields.Overran()) return std::nullopt;
  return value;
}

void WritePivotValue(KXlsbRecordWriter& out, const PivotValue& value) {
  std::visit(Overloaded{[](std::monostate) {}, [&](double number) { out.F64(number); },
                        [&](bool truth) { out.U8(truth); },
                        [&](ErrorCode error) { out.U8(ErrorToBErr(error)); },
                        [&](const WStr& text) { out.WriteXLWideString(text); },
                        [&](PackedDate date) {
                          // The order must match PackDateTime.
                          out.U16(date.year).U16(date.month).U8(date.day);
                          out.U8(date.hour).U8(date.minute).U8(date.second);
                        }},
             value);
}

void WriteItemRecord(KXlsbRecordWriter& out, const PivotValue& value) {
  WritePivotValue(out.BeginRecord(ItemRecordOf(value)), value);
  out.EndRecord();
}

}  // namespace xlsb
