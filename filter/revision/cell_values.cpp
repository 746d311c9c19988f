/*
 * Converts between cell records in a revision log and RevisionValue, a variant of blank, number,
 * truth value, error, text and formula tokens. Reading checks the length, skips the cell header
 * and decodes by record type, dropping a formula's cached result. Writing picks the record from
 * the variant's alternative, and ValueKindOf must make the same choices, because it names the kind
 * of record that will be written.
 */
#include "filter/revision/cell_values.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/rk_number.h"
#include "filter/core/import_context.h"
#include "filter/formula/encoder.h"
#include "filter/reader/rich_string.h"
#include "filter/revision/revision_import.h"
#include "platform/overloaded.h"

namespace xlsb {
namespace {

using rr_cell::ValueKind;

/// `fields` is behind the formula's cached value.
TokenVector ReadFormula(FieldCursor fields, RevisionImport& import) {
  // Two bytes stand between the cached value and the parsed formula; WriteCellValue writes them as
  // U16(0).
  fields.Skip(sizeof(u16));
  auto& formula = import.decoder.DecodeParsedFormula(fields, import.context.CurrentSheet(),
                                                     FormulaSource::Revision);
  if (!formula || fields.Overran()) return {ErrorToken{ErrorCode::Value}};
  return std::move(formula.tokens);
}

// The fixed-size part that must be there before decoding starts. Types with 0 are either variable
// in length or end in ReadFormula, which checks for an overrun itself.
size_t SmallestValueSize(RecordType type) {
  switch (type) {
    case BrtCellError:
    case BrtCellBool: return sizeof(u8);
    case BrtCellRk: return sizeof(u32);
    case BrtCellReal:
    case BrtFmlaNum: return sizeof(double);
    default: return 0;
  }
}

}  // namespace

std::optional<RevisionValue> RevisionCellValueToToken(RecordType type, FieldCursor fields,
                                                      RevisionImport& import) {
  // An empty RevisionValue means a blank cell, whereas nullopt means that no value could be read.
  if (type == BrtCellBlank) return RevisionValue();
  if (fields.Left() < rr_cell::kCellHeaderSize + SmallestValueSize(type)) return std::nullopt;
  fields.Skip(rr_cell::kCellHeaderSize);
  switch (type) {
    case BrtCellRk: return DecodeRkNumber(fields.U32());
    case BrtCellError: return MapBiffErrorToHostError(fields.U8());
    case BrtCellBool: return fields.U8() != 0;
    case BrtCellReal: return fields.F64();
    case BrtCellSt: return fields.ReadXLWideString();
    case BrtCellRString: return ReadRichStr(fields, import.context.Styles()).text;
    // The formula cases only step over the cached result, whose size depends on the type, and then
    // share the ReadFormula call below.
    case BrtFmlaString: fields.ReadXLWideString(); break;
    case BrtFmlaNum: fields.Skip(sizeof(double)); break;
    case BrtFmlaBool:
    case BrtFmlaError: fields.Skip(sizeof(u8)); break;
    default: return std::nullopt;
  }
  return ReadFormula(fields, import);
}

ValueKind ValueKindOf(const RevisionValue& value) {
  return std::visit(
      Overloaded{
          [](std::monostate) { return ValueKind::Blank; },
          [](double number) { return EncodeRkNumber(number) ? ValueKind::Rk : ValueKind::Real; },
          [](bool) { return ValueKind::BoolOrError; },
          [](ErrorCode) { return ValueKind::BoolOrError; },
          [](const WStr&) { return ValueKind::Text; },
          [](const TokenVector& tokens) {
            // Follows WriteCellValue, which writes a blank for a formula without tokens.
            return tokens.empty() ? ValueKind::Blank : ValueKind::Formula;
          },
      },
      value);
}

void WriteCellValue(KXlsbRecordWriter& out, i32 column, const RevisionValue& value,
                    KXlsbFormulaEncoder& encoder) {
  // Starts the record with the cell header, the column and a zero word, which reading skips as
  // kCellHeaderSize.
  const auto begin = [&](RecordType type) -> auto& {
    return out.BeginRecord(type).I32(column).U32(0);
  };
  const Overloaded writeFields{
      [&](std::monostate) { begin(BrtCellBlank); },
      [&](double number) {
        const auto rk = EncodeRkNumber(number);
        rk ? begin(BrtCellRk).U32(*rk) : begin(BrtCellReal).F64(number);
      },
      [&](bool truth) { begin(BrtCellBool).U8(truth); },
      [&](ErrorCode code) { begin(BrtCellError).U8(ErrorToBErr(code)); },
      [&](const WStr& text) {
        // The flag announces phonetic data, so an empty phonetic string and a zero count have to
        // follow the text.
        begin(BrtCellRString).U8(rr_cell::kHasPhonetic).WriteXLWideString(text);
        out.WriteXLWideString({}).U32(0);
      },
      [&](const TokenVector& tokens) {
        if (tokens.empty()) {
          begin(BrtCellBlank);
        } else {
          // Whatever the formula yields, it goes out as BrtFmlaNum with a cached 0, which
          // RevisionCellValueToToken skips again.
          begin(BrtFmlaNum).F64(0).U16(0);
          out.WriteFormula(encoder.Encode(tokens, XlsbFormulaKind::Revision));
        }
      },
  };
  std::visit(writeFields, value);
  // The visitors leave their record open; this closes it for all of them.
  out.EndRecord();
}

}  // namespace xlsb
