/*
 * Turns a sheet's cell records into cells of the host. Once the sheet data has begun, TakeCell
 * picks out the row and common cell records, by itself for Offer or in a loop for TakeCells, and a
 * handler map in Offer takes the rarer ones. OnCell reads the head that cell records share, then
 * calls a setter for the value; the formula setters end in SetFormulaCell, which may also consume
 * the record that follows. The row, the last column and the two metadata indexes carry over
 * between records, so records must come in file order. HandOver adds the declared range.
 */
#include "filter/reader/cell_reader.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/rk_number.h"
#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/core/import_context.h"
#include "filter/reader/cell_metadata.h"
#include "filter/reader/sheet_layout_reader.h"
#include "filter/reader/sst_chunk_table.h"
#include "filter/xmlparts/rich_value_reader.h"
#include "sdk/formulas.h"
#include "sdk/workbook.h"

namespace xlsb {

// The services used for nearly every cell are looked up once here. The sheet's cells are not:
// cells_ is filled in by the first row, and HandOver takes an unset cells_ to mean that there were
// no rows.
KCellReader::KCellReader(const SheetSource& source, KSheetLayoutReader& layout)
    : source_(source),
      layout_(layout),
      strings_(source.context.Book().Get<IStrings>()),
      styles_(source.context.Styles()),
      sharedStrings_(source.context.SharedStrings()),
      decoder_(source.context) {}

// Each cell record's handler, with the setters of the usual values, is inlined where the record
// is picked out, and that in the loop of a run: left to itself, the compiler keeps a call for each
// of them, and a call costs more than most of what a cell does. So these come before their calls.
template <KCellReader::Form kForm, KCellReader::Setter kSetter>
[[gnu::always_inline]] inline void KCellReader::OnCell(FieldCursor fields) {
  constexpr u32 kCellsPerCancelCheck = 1024;
  // The check falls on one cell in 1024: the cell that finds 0 checks and sets 1023, and the next
  // 1023 cells only count down.
  if (cellsUntilCancelCheck_-- == 0) {
    cellsUntilCancelCheck_ = kCellsPerCancelCheck - 1;
    source_.context.ThrowIfCancelled();
  }
  // The short form stores no column and goes to the right of the cell before: after column 4 comes
  // 5. With no cell before it, the sum is kLastColumn + 1, which the range test below rejects.
  const i32 column = kForm == Form::Full ? fields.I32() : lastColumn_.value_or(kLastColumn) + 1;
  const u32 styleWord = fields.U32();
  const auto& xf = styles_.CellXf(cell_record::kXfIndex.In(styleWord));
  const bool placed = row_ && column >= 0 && column <= kLastColumn && !fields.Overran();
  // Only an unbroken run of blank cells keeps the row format tracking going; a cell with a value
  // or without a place ends it.
  if (!placed || kSetter != &KCellReader::SetBlankCell) layout_.EndRowFormatTracking();
  // Cleared first, so that short cells after one without a place are not counted on from an older
  // column.
  lastColumn_.reset();
  if (placed) {
    // Set even if the setter then drops the cell. If a shared string in column 3 is not found, a
    // short cell after it still lands in column 4.
    lastColumn_ = column;
    Cell cell{.address = {*row_, column},
              .format = xf.format,
              .flagsByteAsRead = static_cast<u8>(cell_record::kFlagsByte.In(styleWord))};
    (this->*kSetter)(fields, cell, xf);
  }
  // Metadata belongs to the next cell only, so it is cleared even when that cell had no place.
  // This has to follow the setter, which still reads both indexes.
  cellMetadata_ = valueMetadata_ = 0;
}

// On false the record is left as it was, for Offer's map or another reader to take.
[[gnu::always_inline]] inline bool KCellReader::TakeCell() {
  using Self = KCellReader;
  using enum Form;
  if (!inSheetData_) return false;
  // Nearly every record of a sheet is one of these, so they are picked out by a jump rather than
  // looked up. The records of numbers, shared strings, formulas and
  // rows, the most frequent, are tested for first: the target of the jump is guessed worse than
  // these branches.
  const auto fields = source_.records.Fields();
  const auto type = source_.records.Type();
  if (type == BrtCellRk) {
    OnCell<Full, &Self::SetRkCell>(fields);
    return true;
  }
  if (type == BrtCellReal) {
    OnCell<Full, &Self::SetRealCell>(fields);
    return true;
  }
  if (type == BrtCellIsst) {
    OnCell<Full, &Self::SetSharedStringCell>(fields);
    return true;
  }
  if (type == BrtFmlaNum) {
    OnCell<Full, &Self::SetNumberFormula>(fields);
    return true;
  }
  if (type == BrtRowHdr) {
    OnBrtRowHdr(fields);
    return true;
  }
  switch (type) {
    case BrtCellBlank: OnCell<Full, &Self::SetBlankCell>(fields); return true;
    case BrtCellError: OnCell<Full, &Self::SetErrorCell>(fields); return true;
    case BrtCellBool: OnCell<Full, &Self::SetBoolCell>(fields); return true;
    case BrtCellSt: OnCell<Full, &Self::SetStringCell>(fields); return true;
    case BrtFmlaString: OnCell<Full, &Self::SetStringFormula>(fields); return true;
    case BrtFmlaBool: OnCell<Full, &Self::SetBoolFormula>(fields); return true;
    case BrtFmlaError: OnCell<Full, &Self::SetErrorFormula>(fields); return true;
    // The short forms share the setters of the full ones, since only the head of the record
    // differs.
    case BrtShortBlank: OnCell<Short, &Self::SetBlankCell>(fields); return true;
    case BrtShortRk: OnCell<Short, &Self::SetRkCell>(fields); return true;
    case BrtShortError: OnCell<Short, &Self::SetErrorCell>(fields); return true;
    case BrtShortBool: OnCell<Short, &Self::SetBoolCell>(fields); return true;
    case BrtShortReal: OnCell<Short, &Self::SetRealCell>(fields); return true;
    case BrtShortSt: OnCell<Short, &Self::SetStringCell>(fields); return true;
    case BrtShortIsst: OnCell<Short, &Self::SetSharedStringCell>(fields); return true;
    default: return false;
  }
}

bool KCellReader::Offer() {
  // Excel for Mac uses the numbers of cell records for other things after the sheet data.
  if (!inSheetData_) {
    // The begin record itself is taken here; what comes before it is refused and left to other
    // readers.
    inSheetData_ = source_.records.Type() == BrtBeginSheetData;
    return inSheetData_;
  }
  if (TakeCell()) return true;
  using Self = KCellReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtCellRString, &Self::OnCell<Form::Full, &Self::SetRichStringCell>},
      {BrtCellMeta, &Self::OnBrtCellMeta},
      {BrtValueMeta, &Self::OnBrtValueMeta},
      {BrtEndSheetData, &Self::OnBrtEndSheetData},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

// Starts with the current record, not the next one. True means that the current record is one
// TakeCell refused, such as metadata or the end of the sheet data, and still has to be offered.
// False means that the records ran out or BrtEndBook was reached.
bool KCellReader::TakeCells() {
  auto& records = source_.records;
  while (TakeCell()) {
    if (!records.Next() || records.Type() == BrtEndBook) return false;
  }
  return true;
}

void KCellReader::HandOver() {
  const auto& declared = layout_.DeclaredRange();
  if (!declared) return;
  // Without rows, the first cell alone or no range at all saves as the host's empty cells do.
  if (!cells_ && (*declared == CellRange{} || !declared->IsValid())) return;
  // A sheet without rows gets its cells only here, when it declares a range worth keeping.
  if (!cells_) cells_ = &source_.sheet.Get<ICells>();
  cells_->SetUsedRange(*declared);
}

void KCellReader::OnBrtEndSheetData(FieldCursor) {
  // No further row header comes to close the last row, so it is closed here.
  layout_.FinishRow();
  inSheetData_ = false;
  row_.reset();
}

void KCellReader::OnBrtRowHdr(FieldCursor fields) {
  // A cell is placed only in a row, so the cells need not be made before.
  if (!cells_) cells_ = &source_.sheet.Get<ICells>();
  // While row_ is empty, OnCell places no cells. The last column is forgotten as well, so a short
  // cell cannot carry on from the row above.
  row_ = layout_.StartRow(fields);
  lastColumn_.reset();
}

// Kept until the next cell record has used it. Blocks count from 1, so the 0 that OnCell puts back
// means none.
void KCellReader::OnBrtCellMeta(FieldCursor fields) { cellMetadata_ = fields.U32(); }

void KCellReader::OnBrtValueMeta(FieldCursor fields) { valueMetadata_ = fields.U32(); }

void KCellReader::SetBlankCell(FieldCursor&, Cell& cell, const Xf&) {
  // No second overrun test is needed: OnCell has checked the head, and a blank cell has no value
  // to read.
  cells_->SetCell(cell);
  layout_.UpdateRowFormatTracking(cell.address.column, cell.format);
}

[[gnu::always_inline]] inline void KCellReader::SetRkCell(FieldCursor& fields, Cell& cell,
                                                          const Xf&) {
  cell.value = DecodeRkNumber(fields.U32());
  SetWholeCell(fields, cell);
}

[[gnu::always_inline]] inline void KCellReader::SetRealCell(FieldCursor& fields, Cell& cell,
                                                            const Xf&) {
  cell.value = fields.F64();
  // Marks a number stored in eight bytes, as opposed to the packed form that SetRkCell reads.
  cell.wideNumber = true;
  SetWholeCell(fields, cell);
}

void KCellReader::SetBoolCell(FieldCursor& fields, Cell& cell, const Xf&) {
  cell.value = fields.U8() != 0;
  SetWholeCell(fields, cell);
}

void KCellReader::SetErrorCell(FieldCursor& fields, Cell& cell, const Xf&) {
  cell.value = ReadError(fields);
  if (const auto richValue = RichValue()) {
    const auto& table = source_.context.RichValues();
    const auto entity = table.FindEntity(*richValue);
    // An entity takes the place of the error only if the rich value yields no error token;
    // otherwise ReadError has already used that token. Formula results do not take this step and
    // stay errors.
    if (entity && !table.MakeErrorToken(*richValue)) cell.value = *entity;
  }
  SetWholeCell(fields, cell);
}

void KCellReader::SetStringCell(FieldCursor& fields, Cell& cell, const Xf& xf) {
  SetTextCell({fields.ReadWholeXLWideString()}, cell, xf, false);
}

void KCellReader::SetRichStringCell(FieldCursor& fields, Cell& cell, const Xf& xf) {
  auto& styles = source_.context.Styles();
  SetTextCell(ToRichText(ReadRichStr(fields, styles), styles), cell, xf, true);
}

[[gnu::always_inline]] inline void KCellReader::SetSharedStringCell(FieldCursor& fields, Cell& cell,
                                                                    const Xf& xf) {
  const auto string = sharedStrings_.Find(fields.U32());
  // An index that finds no string leaves the cell unset.
  if (!string) return;
  cell.value = TextValue{*string, xf.quotePrefix};
  SetWholeCell(fields, cell);
}

[[gnu::always_inline]] inline void KCellReader::SetWholeCell(const FieldCursor& fields,
                                                             const Cell& cell) {
  // OnCell tested only the head, so the value just read needs a test of its own.
  if (!fields.Overran()) cells_->SetCell(cell);
}

void KCellReader::SetTextCell(RichText text, Cell& cell, const Xf& xf, bool richForm) {
  // Cut before Identify, so that the host's strings hold the text as the cell shows it.
  if (text.text.size() > kMaxCellTextLength) text.text.resize(kMaxCellTextLength);
  cell.value = TextValue{strings_.Identify(std::move(text)), xf.quotePrefix, true, richForm};
  cells_->SetCell(cell);
}

ErrorValue KCellReader::ReadError(FieldCursor& fields) const {
  // The code byte is read even if a rich value replaces it, because in a formula record the flags
  // follow it. It is also the fallback when the rich value gives no token.
  const ErrorValue classic{MapBiffErrorToHostError(fields.U8())};
  const auto richValue = RichValue();
  if (!richValue) return classic;
  return source_.context.RichValues().MakeErrorToken(*richValue).value_or(classic);
}

std::optional<u32> KCellReader::RichValue() const {
  return source_.context.Metadata().RichValueOf(valueMetadata_);
}

std::optional<CellRange> KCellReader::BlockedSpill(const Cell& cell, const CellRange& array) const {
  // There is a blocked range only if the cell's value is a spill error and a rich value describes
  // it. The caller must therefore have set the value first, as SetErrorFormula does.
  const auto* error = std::get_if<ErrorValue>(&cell.value);
  const auto richValue = RichValue();
  if (!richValue || !error || error->code != ErrorCode::Spill) return std::nullopt;
  return source_.context.RichValues().SpillRange(*richValue, array);
}

void KCellReader::SetStringFormula(FieldCursor& fields, Cell& cell, const Xf&) {
  auto text = fields.ReadWholeXLWideString();
  if (fields.Left() <= sizeof(u16)) return;  // Nothing follows the flags.
  // Identified only after the length test, so a rejected record adds no string to the host.
  cell.value = TextValue{strings_.Identify({std::move(text)})};
  SetFormulaCell(fields, cell);
}

void KCellReader::SetNumberFormula(FieldCursor& fields, Cell& cell, const Xf&) {
  cell.value = fields.F64();
  SetFormulaCell(fields, cell);
}

void KCellReader::SetBoolFormula(FieldCursor& fields, Cell& cell, const Xf&) {
  cell.value = fields.U8() != 0;
  SetFormulaCell(fields, cell);
}

void KCellReader::SetErrorFormula(FieldCursor& fields, Cell& cell, const Xf&) {
  cell.value = ReadError(fields);
  SetFormulaCell(fields, cell);
}

void KCellReader::SetFormulaCell(FieldCursor& fields, Cell& cell) {
  cell.formulaFlagsAsRead = fields.U16();
  cell.alwaysCalculate = cell_record::kAlwaysCalculate.In(*cell.formulaFlagsAsRead);
  if (fields.Overran()) return;
  const auto& formula = decoder_.DecodeCellFormula(fields, source_.context.CurrentSheet());
  // Three cases: an anchor means that the cell belongs to a group, no tokens means that only the
  // stored value is kept, and otherwise the cell has a formula of its own. The anchor is passed by
  // value, so it does not depend on the decoder's result while the group's formula is decoded.
  if (formula.anchor) {
    ReadCellFormula(cell, *formula.anchor);
  } else if (formula.tokens.empty()) {
    cells_->SetCell(cell);
  } else {
    cells_->SetFormulaCell(cell, formula.tokens);
  }
}

/// The formula of a group follows the record of its anchor.
void KCellReader::ReadCellFormula(const Cell& cell, CellAddress anchor) {
  auto& records = source_.records;
  // Once NextIf succeeds, the group's record is the current one, so its fields are fetched anew.
  // If neither record follows, the cell is an ordinary member that refers to its anchor.
  if (records.NextIf(BrtArrFmla)) {
    ReadArrayFormula(records.Fields(), cell);
  } else if (records.NextIf(BrtShrFmla)) {
    ReadSharedFormula(records.Fields(), cell);
  } else {
    cells_->SetGroupMember(cell, anchor);
  }
}

void KCellReader::ReadArrayFormula(FieldCursor fields, const Cell& cell) {
  FormulaGroup group{
      .kind = FormulaGroup::Kind::Array,
      .anchor = cell.address,
      .range = fields.Rfx(),
      .dynamic = source_.context.Metadata().IsDynamicArrayMetadata(cellMetadata_),
  };
  // The bit that says to always calculate repeats the cell's.
  group.flagsAsRead = fields.U8();
  if (fields.Overran() || !group.range.IsValid()) return;
  group.blockedSpill = BlockedSpill(cell, group.range);
  const auto& formula =
      decoder_.DecodeParsedFormula(fields, source_.context.CurrentSheet(), FormulaSource::Array);
  // An array is anchored at its top left cell. If the range starts in column 1 and this cell is in
  // column 2, or if no tokens came out, the cell keeps just its value.
  if (formula.tokens.empty() || group.anchor != group.range.TopLeft()) return cells_->SetCell(cell);
  cells_->SetGroupAnchor(cell, formula.tokens, group);
}

void KCellReader::ReadSharedFormula(FieldCursor fields, const Cell& cell) {
  const FormulaGroup group{FormulaGroup::Kind::Shared, cell.address, fields.Rfx()};
  if (fields.Overran() || !group.range.IsValid()) return;
  auto& formula =
      decoder_.DecodeParsedFormula(fields, source_.context.CurrentSheet(), FormulaSource::Shared);
  if (formula.tokens.empty()) return cells_->SetCell(cell);
  // The tokens are bound to this cell's address before they go to the host as the anchor's
  // formula. Unlike an array, a shared formula may have its anchor anywhere in its range.
  source_.context.Book().Get<IFormulas>().BindSharedFormula(formula.tokens, cell.address);
  cells_->SetGroupAnchor(cell, formula.tokens, group);
}

}  // namespace xlsb
