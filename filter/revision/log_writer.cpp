/*
 * Writes the changes of one log as records, the counterpart of the log reader. Each Write begins a
 * record through Begin or BeginNumbered, which put the common prefix, and adds the fields in the
 * order in which they are read back. BeginNumbered also enters the change in the summary that
 * Finish hands over for the headers part. Cell and format changes are groups that are closed at
 * once, while moves and insertions or deletions stay open until the caller calls EndGroup. Finish
 * must be the last call.
 */
#include "filter/revision/log_writer.h"

#include <algorithm>

#include "filter/core/biff12/ranges.h"
#include "filter/formula/encoder.h"
#include "filter/revision/cell_values.h"
#include "filter/revision/revision_dxf.h"
#include "filter/revision/revision_fields.h"
#include "filter/writer/writer_env.h"

namespace xlsb {
namespace {

// A range that cannot be normalized is written as it stands.
CellRange Normalized(const CellRange& range) { return NormalizeRangeToRfx(range).value_or(range); }

/// On the grid, or the span from -1 to -2 that stands for no lines at all.
bool IsWritableSpan(i32 first, i32 last, i32 lineCount) {
  // With 10 lines, 0 to 9 passes, while 0 to 10, 5 to 4 and -1 to 3 do not.
  return first == -1 ? last == -2 : 0 <= first && first <= last && last < lineCount;
}

bool IsWritable(const CellRange& range) {
  return IsWritableSpan(range.firstRow, range.lastRow, kRowCount) &&
         IsWritableSpan(range.firstColumn, range.lastColumn, kColumnCount);
}

// The record has no flag for the direction, so the type has to carry it. Rows 3 to 5 over all
// columns are a change of rows; a range over the whole grid also has all rows and so counts as
// columns.
RevisionType TypeOf(const InsertDelete& change) {
  const auto& range = change.range;
  const bool allRows = range.firstRow == 0 && range.lastRow == kLastRow;
  const bool allColumns = range.firstColumn == 0 && range.lastColumn == kLastColumn;
  if (allColumns && !allRows) {
    return change.inserts ? RevisionType::InsertRows : RevisionType::DeleteRows;
  }
  return change.inserts ? RevisionType::InsertColumns : RevisionType::DeleteColumns;
}

u32 EncodeState(const CellState& state, const rr_cell::StateBits& bits) {
  // A format that is present counts as tracked even if formatTracked is false. Tracked without a
  // format is a case of its own, the default format, and needs its bit because no format record
  // will follow for that state.
  return bits.valueKind.With(ValueKindOf(state.value)) |
         bits.formatTracked.If(state.formatTracked || state.format) |
         bits.defaultFormat.If(state.formatTracked && !state.format) |
         bits.showsPhonetic.If(state.showsPhonetic);
}

u32 EncodeState(const NameState& state) {
  using namespace rr_name;
  u32 word = EncodeFlags(state, kFlags) | kFunctionGroup.With(state.functionGroup) |
             kShortcutKey.With(state.shortcutKey);
  // The presence bits come from the texts themselves, so they cannot disagree with the strings
  // that WriteNameDefinition writes.
  for (const auto& text : kTexts) word |= text.present.If(!(state.*text.member).empty());
  return KeepUnowned(state.flagsAsRead, kOwned, word);
}

}  // namespace

KXlsbRecordWriter& KRevisionLogWriter::Begin(RecordType record, const RevisionPrefix& prefix,
                                             RevisionType type) {
  return WritePrefix(out_.BeginRecord(record), prefix, type);
}

KXlsbRecordWriter& KRevisionLogWriter::BeginNumbered(RecordType record,
                                                     const RevisionPrefix& prefix,
                                                     RevisionType type) {
  // Only changes begun here count for the header's id range and reviewed ids. Format, note, view,
  // conflict and automatic format changes use Begin and leave the summary alone.
  summary_.Add(prefix);
  return Begin(record, prefix, type);
}

void KRevisionLogWriter::Write(const CellChange& change) {
  using namespace rr_cell;
  // This decides both the flag and whether a record for the old value is written, and the two must
  // agree: without the flag, a reader could not tell whether the first value is the old or the new
  // one. The new value is written in either case.
  const bool hasOldValue = !std::holds_alternative<std::monostate>(change.before.value);
  BeginNumbered(BrtRRChgCell, change.prefix, RevisionType::CellChange)
      .I32(change.cell.row)
      .I32(change.cell.column)
      .U32(KeepUnowned(change.flagsAsRead, kOwned,
                       EncodeFlags(change, kFlags) | EncodeState(change.before, kBefore) |
                           EncodeState(change.after, kAfter) |
                           kDisplayFormat.With(change.displayFormat) |
                           kHasOldValue.If(hasOldValue)))
      .U64(change.reservedAsRead.value_or(0))
      .EndRecord();
  auto& encoder = env_.FormulaEncoder();
  if (hasOldValue) WriteCellValue(out_, change.cell.column, change.before.value, encoder);
  WriteCellValue(out_, change.cell.column, change.after.value, encoder);
  // Old before new, as with the values. A state without a format writes nothing here, and its bits
  // in the flags say so.
  WriteRevisionDxf(env_, out_, change.before.format);
  WriteRevisionDxf(env_, out_, change.after.format);
  out_.WriteEmptyRecord(BrtRREndChgCell);
}

void KRevisionLogWriter::Write(const FormatChange& change) {
  // Tested before the record begins, so a range off the grid throws with nothing of this change
  // written. One bad range refuses the whole change.
  if (!std::ranges::all_of(change.ranges, IsWritable)) Throw(E_INVALIDARG);
  Begin(BrtRRFormat, change.prefix, RevisionType::Format)
      .U8(KeepUnowned(
          change.flagsAsRead, rr_format::kOwned,
          EncodeFlags(change, rr_format::kFlags) | rr_format::kNoFormat.If(!change.format)))
      .U32(change.firstCharacter)
      .U32(change.characterCount)
      .U32(change.ranges.size() * FieldCursor::kRfxSize);
  // The number just before the ranges is their length in bytes, so two ranges give twice kRfxSize
  // and none gives 0.
  for (const auto& range : change.ranges) out_.Rfx(range);
  out_.EndRecord();
  WriteRevisionDxf(env_, out_, change.format);
  out_.WriteEmptyRecord(BrtRREndFormat);
}

void KRevisionLogWriter::Write(const SheetInsertion& change) {
  BeginNumbered(BrtRRInsertSh, change.prefix, RevisionType::InsertSheet)
      .U16(change.position)
      .WriteXLWideString(change.name)
      .EndRecord();
}

void KRevisionLogWriter::Write(const SheetRename& change) {
  BeginNumbered(BrtRRRenSheet, change.prefix, RevisionType::RenameSheet)
      .WriteXLWideString(change.oldName)
      .WriteXLWideString(change.newName)
      .EndRecord();
}

void KRevisionLogWriter::Write(const NameChange& change) {
  // The one list gives all three loops below the same order, after and then before, which is the
  // order OnBrtRRDefName reads.
  const auto states = {&change.after, &change.before};
  BeginNumbered(BrtRRDefName, change.prefix, RevisionType::DefinedName)
      .U16(change.scopeSheetId)
      .U8(KeepUnowned(change.flagsAsRead, rr_name::kOwnedOptions,
                      rr_name::kOfCustomView.If(change.ofCustomView)));
  for (const auto* state : states) {
    out_.U16(state->reservedAsRead.value_or(0)).U32(EncodeState(*state));
  }
  // Taken out of the encoded word instead of the member, so that this copy equals the one in the
  // flags. The reader skips it.
  for (const auto* state : states) out_.U32(rr_name::kFunctionGroup.In(EncodeState(*state)));
  out_.WriteXLWideString(change.name);
  for (const auto* state : states) WriteNameDefinition(*state);
  out_.EndRecord();
}

void KRevisionLogWriter::WriteNameDefinition(const NameState& state) {
  out_.WriteFormula(env_.FormulaEncoder().Encode(state.formula, XlsbFormulaKind::Revision));
  for (const auto& text : rr_name::kTexts) out_.WriteXLNullableWideString(state.*text.member);
  // The reader drops this text, so there is none to write, but its place must be filled or the
  // next field would be taken for it.
  out_.U32(kAbsentString);  // The name's comment.
}

void KRevisionLogWriter::Write(const NoteChange& change) {
  using namespace rr_note;
  // At most one of the two action bits is set; an action that is neither leaves both clear.
  Begin(BrtRRNote, change.prefix, RevisionType::Note)
      .I32(change.cell.row)
      .I32(change.cell.column)
      .U32(KeepUnowned(change.flagsAsRead, kOwned,
                       EncodeFlags(change, kFlags) |
                           kDeleted.If(change.action == NoteAction::Deleted) |
                           kAdded.If(change.action == NoteAction::Added)))
      .Guid(change.guid)
      .U32(change.oldLength)
      .U32(change.addedLength)
      .WriteXLWideString(change.author)
      .EndRecord();
}

void KRevisionLogWriter::Write(const CustomViewChange& change) {
  const auto type = change.added ? RevisionType::AddView : RevisionType::DeleteView;
  Begin(BrtRRUserView, change.prefix, type).Guid(change.view).EndRecord();
}

void KRevisionLogWriter::Write(const Conflict& conflict) {
  Begin(BrtRRConflict, conflict.prefix, RevisionType::Conflict).EndRecord();
}

void KRevisionLogWriter::Write(const AutoFormatChange& change) {
  Begin(BrtRRAutoFmt, change.prefix, RevisionType::AutoFormat)
      .U32(change.formatId)
      .U32(KeepUnowned(change.flagsAsRead, rr_auto_format::kOwned,
                       EncodeFlags(change, rr_auto_format::kFlags)))
      .Rfx(change.range)
      .EndRecord();
}

void KRevisionLogWriter::Write(const UndoInfo& undo) {
  // A formula in a name has no cell, so a default address fills the two fields and any cell in
  // `undo` is ignored.
  const auto cell = undo.inName ? CellAddress() : undo.cell;
  out_.BeginRecord(BrtUCR)
      .U16(undo.tokenIndex)
      .U8(undo.tokenId)
      .U8(KeepUnowned(undo.flagsAsRead, rr_undo::kOwned, EncodeFlags(undo, rr_undo::kFlags)))
      .U32(undo.reservedAsRead.value_or(0))
      .Rfx(Normalized(undo.range))
      .I32(cell.row)
      .I32(cell.column)
      .U16(undo.sheetId)
      .WriteXLWideString(undo.name)
      .EndRecord();
}

void KRevisionLogWriter::Write(const CellMove& move) {
  BeginNumbered(BrtRRMove, move.prefix, RevisionType::Move)
      .Rfx(Normalized(move.source))
      .Rfx(Normalized(move.destination))
      .U16(move.otherSheetId)
      .EndRecord();
  // The undo records belong to the group and follow its begin record directly. The group is still
  // open afterwards, for the caller to add to and then end.
  for (const auto& undo : move.undo) Write(undo);
}

void KRevisionLogWriter::Write(const InsertDelete& change) {
  BeginNumbered(BrtRRInsDel, change.prefix, TypeOf(change))
      .U8(change.reservedAsRead.value_or(0))
      .Rfx(Normalized(change.range))
      .EndRecord();
  for (const auto& undo : change.undo) Write(undo);
}

LogSummary KRevisionLogWriter::Finish() {
  out_.WriteEmptyRecord(BrtEOF);
  out_.Finish();
  // The summary is moved out, so the writer holds no usable one after this.
  return std::move(summary_);
}

}  // namespace xlsb
