/*
 * Turns cells into BIFF12 records by two routes that share the helpers for numbers and text.
 * KPlainCellWriter needs only the output and the strings, while KCellWriter also enters values and
 * formulas in the tables of the save, which ties it to the order of the cells. Both return true
 * only for a shared string, whose record ends in a zero index for the caller to overwrite. A
 * formula cell gives its metadata, then its result and formula in one record, and for the anchor
 * of a group the array or shared formula after that.
 */
#include "filter/writer/sheet/cell_writer.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/rk_number.h"
#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/core/biff12/stored_number.h"
#include "filter/writer/metadata_writer.h"
#include "filter/writer/rich_string.h"
#include "filter/writer/style_tables.h"
#include "filter/writer/writer_env.h"
#include "filter/xmlparts/data_types_writer.h"
#include "filter/xmlparts/rich_value_writer.h"

namespace xlsb {
namespace {

/// Relative references become distances from the anchor, which hold for every member.
void RebaseSharedFormula(TokenVector& tokens, CellAddress anchor) {
  // With the anchor in row 4 a relative reference to row 6 becomes 2, which a member in row 5
  // reads as row 7. The tokens are changed in place.
  ShiftReferences(tokens, -anchor.row, -anchor.column);
}

/// The array repeats its anchor's bit, and follows it only where the cell's has changed.
u32 ArrayOwnedFlags(const StoredCell& anchor) {
  // The result is the mask of bits that the model decides. It is 0 while the cell's bit still says
  // what was read, so the array's flags go back untouched. If the cell was read with the bit set
  // and no longer has it, or no flags were read, the array's bit is taken from the cell.
  const auto& cellFlags = anchor.formulaFlagsAsRead;
  const bool cellAsRead =
      cellFlags && cell_record::kAlwaysCalculate.In(*cellFlags) == anchor.alwaysCalculate;
  return cellAsRead ? 0 : cell_record::kArrayAlwaysCalculate.Mask();
}

inline KXlsbRecordWriter& BeginCellRecord(KXlsbRecordWriter& out, RecordType type, const Cell& cell,
                                          u32 xf) {
  return out.BeginRecord(type)
      .I32(cell.address.column)
      .U32(cell_record::kXfIndex.With(xf) | cell_record::kFlagsByte.With(cell.flagsByteAsRead));
}

/// A record of a fixed size, whole: what BeginCellRecord writes, then the bytes of `value`. Most
/// cells are written so, in a few stores.
template <class... Value>
void WriteFixedCell(KXlsbRecordWriter& out, RecordType type, const Cell& cell, u32 xf,
                    const Value&... value) {
  // This layout has to stay the same as that of BeginCellRecord: four bytes of column, then one
  // word for the XF index and the flags byte.
  const i32 column = cell.address.column;
  const u32 xfAndFlags =
      cell_record::kXfIndex.With(xf) | cell_record::kFlagsByte.With(cell.flagsByteAsRead);
  // The trailing 0 lets the sum work with no values at all, as for a blank cell of 8 bytes; a
  // double makes it 16. Values are copied at their own size and in machine order, so callers must
  // pass types of the exact width in the file, and the machine must be little-endian.
  std::array<u8, sizeof column + sizeof xfAndFlags + (sizeof(Value) + ... + 0)> body;
  std::memcpy(body.data(), &column, sizeof column);
  std::memcpy(body.data() + sizeof column, &xfAndFlags, sizeof xfAndFlags);
  size_t at = sizeof column + sizeof xfAndFlags;
  ((std::memcpy(body.data() + at, &value, sizeof value), at += sizeof value), ...);
  out.WriteShortRecord(type, body);
}

void WriteNumberCell(KXlsbRecordWriter& out, const Cell& cell, double number) {
  const auto xf = XfIndexOf(cell.format);
  // The short RK form is tried unless the cell is marked as wide, which keeps the full double even
  // for a number that would fit.
  if (const auto rk = cell.wideNumber ? std::nullopt : EncodeRkNumber(number)) {
    WriteFixedCell(out, BrtCellRk, cell, xf, *rk);
  } else {
    WriteFixedCell(out, BrtCellReal, cell, xf, number);
  }
}

/// Whether the cell is of a shared string, whose index is yet to come.
bool WriteTextCell(KXlsbRecordWriter& out, const IStrings& strings, const Cell& cell,
                   const TextValue& text, u32 xf) {
  if (!text.inCell) {
    // The zero holds the place of the index and must stay the last field, because the caller
    // replaces the last four bytes written.
    WriteFixedCell(out, BrtCellIsst, cell, xf, u32{0});
    return true;
  }
  const RichText& string = strings.String(text.string);
  // A string without runs can still take the rich record, if `richForm` asks for it.
  if (text.richForm || !string.runs.empty()) {
    WriteRichStr(BeginCellRecord(out, BrtCellRString, cell, xf), string);
  } else {
    BeginCellRecord(out, BrtCellSt, cell, xf).WriteXLWideString(string.text);
  }
  out.EndRecord();
  return false;
}

}  // namespace

// What is left out here needs more than the strings: a formula needs the encoder, a quote prefix
// an XF from the style tables, and an error or a data type the rich value tables.
bool IsPlainCell(const StoredCell& cell) {
  if (cell.formula) return false;
  if (const auto* text = std::get_if<TextValue>(&cell.value)) return !text->quotePrefix;
  return std::holds_alternative<double>(cell.value) || std::holds_alternative<bool>(cell.value) ||
         std::holds_alternative<std::monostate>(cell.value);
}

bool KPlainCellWriter::Write(const StoredCell& cell) {
  if (const auto* number = std::get_if<double>(&cell.value)) {
    WriteNumberCell(out_, cell, WithoutNegativeZero(*number));
  } else if (const auto* text = std::get_if<TextValue>(&cell.value)) {
    return WriteTextCell(out_, strings_, cell, *text, XfIndexOf(cell.format));
  } else if (const auto* truth = std::get_if<bool>(&cell.value)) {
    WriteFixedCell(out_, BrtCellBool, cell, XfIndexOf(cell.format), static_cast<u8>(*truth));
  } else {
    // Whatever is not a number, a text or a truth ends here as a blank, and a formula is not
    // looked at, so callers must have asked IsPlainCell first.
    WriteFixedCell(out_, BrtCellBlank, cell, XfIndexOf(cell.format));
  }
  return false;
}

bool WritesTokensOf(const StoredCell& cell) {
  return cell.formula && (!cell.group || cell.IsAnchor());
}

// The strings and the encoder are made from env_, so env_ has to stay declared before them in the
// class.
KCellWriter::KCellWriter(const SheetTarget& target, KXlsbRecordWriter& out)
    : env_(target.env), out_(out), strings_(env_.Book().Get<IStrings>()), encoder_(env_) {}

bool KCellWriter::Write(const StoredCell& cell, TokenVector& formula) {
  if (!cell.formula) return WriteValueCell(cell);
  // A formula's text result is stored in its own record, so there is no index to fill in
  // afterwards.
  WriteFormulaCell(cell, formula);
  return false;
}

inline KXlsbRecordWriter& KCellWriter::BeginCell(RecordType type, const Cell& cell) {
  return BeginCellRecord(out_, type, cell, XfIndexOf(cell.format));
}

std::optional<u32> KCellWriter::AddRichValue(const StoredCell& cell) {
  if (const auto* error = std::get_if<ErrorValue>(&cell.value)) {
    // An error in an array is recorded with the whole spill range, any other with just its own
    // cell.
    const bool inArray = cell.group && cell.group->kind == FormulaGroup::Kind::Array;
    return env_.RichValues().AddErrorValue(
        *error, inArray ? cell.group->SpillRange() : CellRange::Of(cell.address));
  }
  // A formula finds its entity again when it is calculated.
  if (cell.formula) return std::nullopt;
  // The entity is added first because the rich value refers to it by the index returned. std::get
  // throws for any other kind of value, so callers rule those out beforehand.
  const auto entity = env_.DataTypes().AddEntity(std::get<DataTypeValue>(cell.value).entity);
  return env_.RichValues().AddDataTypeError(entity);
}

/// For an error, and for a data type, which the format can only show as one.
void KCellWriter::BeginErrorCell(RecordType type, const StoredCell& cell) {
  // The metadata record applies to the cell record after it, so it must be complete before that
  // one begins. The cell record is left open for the caller, which may still have a formula to
  // add.
  if (const auto index = AddRichValue(cell)) out_.BeginRecord(BrtValueMeta).U32(*index).EndRecord();
  const auto* error = std::get_if<ErrorValue>(&cell.value);
  BeginCell(type, cell).U8(ErrorToBErr(error ? error->code : ErrorCode::Value));
}

bool KCellWriter::WriteValueCell(const StoredCell& cell) {
  if (const auto* number = std::get_if<double>(&cell.value)) {
    WriteNumberCell(out_, cell, WithoutNegativeZero(*number));
    return false;
  }
  if (const auto* text = std::get_if<TextValue>(&cell.value)) return WriteTextCell(cell, *text);
  if (const auto* truth = std::get_if<bool>(&cell.value)) {
    // These branches leave their record open for the common EndRecord below, whereas numbers and
    // texts are written whole and return early.
    BeginCell(BrtCellBool, cell).U8(*truth);
  } else if (std::holds_alternative<std::monostate>(cell.value)) {
    BeginCell(BrtCellBlank, cell);
  } else {
    BeginErrorCell(BrtCellError, cell);
  }
  out_.EndRecord();
  return false;
}

bool KCellWriter::WriteTextCell(const Cell& cell, const TextValue& text) {
  const auto cellXf = XfIndexOf(cell.format);
  const auto xf = text.quotePrefix ? env_.StyleTables().XfIndexForFormat(cellXf) : cellXf;
  // The qualified name is needed because the member function hides the free one of the same name.
  return xlsb::WriteTextCell(out_, strings_, cell, text, xf);
}

void KCellWriter::WriteFormulaCell(const StoredCell& cell, TokenVector& formula) {
  // This record has to come before the value metadata that BeginFormulaResult may write, and both
  // before the cell.
  if (cell.IsAnchor() && cell.group->dynamic) {
    env_.NoteDynamicArray();
    out_.BeginRecord(BrtCellMeta).U32(kDynamicArrayMetadataIndex).EndRecord();
  }
  BeginFormulaResult(cell);
  // The result record is still open here. Every cell of a group, its anchor included, holds only a
  // pointer to the anchor, and the real formula follows once, in the array or shared record.
  out_.U16(KeepUnowned(cell.formulaFlagsAsRead, cell_record::kAlwaysCalculate.Mask(),
                       cell_record::kAlwaysCalculate.If(cell.alwaysCalculate)))
      .WriteFormula(cell.group ? encoder_.EncodePtgExp(cell.group->anchor)
                               : encoder_.Encode(formula, XlsbFormulaKind::Cell))
      .EndRecord();
  if (!cell.IsAnchor()) return;
  if (cell.group->kind == FormulaGroup::Kind::Array) {
    WriteArrayFormula(cell, formula);
  } else {
    WriteSharedFormula(cell, formula);
  }
}

void KCellWriter::BeginFormulaResult(const StoredCell& cell) {
  if (const auto* number = std::get_if<double>(&cell.value)) {
    BeginCell(BrtFmlaNum, cell).F64(WithoutNegativeZero(*number));
  } else if (const auto* text = std::get_if<TextValue>(&cell.value)) {
    BeginCell(BrtFmlaString, cell).WriteXLWideString(strings_.String(text->string).text);
  } else if (const auto* truth = std::get_if<bool>(&cell.value)) {
    BeginCell(BrtFmlaBool, cell).U8(*truth);
  } else if (std::holds_alternative<std::monostate>(cell.value)) {
    // There is no record for a formula without a result.
    BeginCell(BrtFmlaNum, cell).F64(0);
  } else {
    BeginErrorCell(BrtFmlaError, cell);
  }
}

void KCellWriter::WriteArrayFormula(const StoredCell& anchor, TokenVector& formula) {
  out_.BeginRecord(BrtArrFmla)
      .Rfx(anchor.group->range)
      .U8(KeepUnowned(anchor.group->flagsAsRead, ArrayOwnedFlags(anchor),
                      cell_record::kArrayAlwaysCalculate.If(anchor.alwaysCalculate)))
      .WriteFormula(encoder_.Encode(formula, XlsbFormulaKind::Array))
      .EndRecord();
}

void KCellWriter::WriteSharedFormula(const StoredCell& anchor, TokenVector& formula) {
  // This spoils the tokens for any later use in the cell, which is fine here because the anchor's
  // own record was written without them.
  RebaseSharedFormula(formula, anchor.address);
  out_.BeginRecord(BrtShrFmla)
      .Rfx(anchor.group->range)
      .WriteFormula(encoder_.Encode(formula, XlsbFormulaKind::Shared))
      .EndRecord();
}

}  // namespace xlsb
