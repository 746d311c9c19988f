/*
 * Encodes the operands of a formula, such as references, names, array constants and table
 * references, as parsed tokens. The Write overloads choose an encoder, which appends the token
 * with its operand class and then its fields to rgce_; larger data goes to buffer_.rgcb in the
 * same order. Sheets, other books and some names are reached through the extern book exporter,
 * which gives the index to write. While revision_ is set, references with sheets and names carry
 * zeros instead, and what they stand for is handed to revision_.
 */
#include "filter/core/biff12/flag_members.h"
#include "filter/formula/extra_data.h"
#include "filter/formula/token_writer.h"
#include "filter/writer/extern_book_exporter.h"
#include "filter/writer/name_table.h"
#include "filter/writer/writer_env.h"
#include "sdk/names.h"
#include "sdk/results.h"
#include "sdk/tables.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

// Relies on the order of XlsbFormulaKind: a kind that is added between Shared and Sparkline is
// taken to hold offsets.
bool HoldsOffsets(XlsbFormulaKind kind) {
  return kind >= XlsbFormulaKind::Shared && kind <= XlsbFormulaKind::Sparkline;
}

/// An offset wraps at the edge of the grid; a row that was read past it stays there.
u32 RowField(i32 row) { return static_cast<u32>(row < 0 ? row & kLastRow : row); }

// Rows go first, then columns. A row offset of -1 is written as kLastRow, because RowField masks
// negative rows and leaves others alone.
void EncodeRefOperand(FieldWriter& out, const RefToken& ref) {
  out.U32(RowField(ref.range.firstRow))
      .U32(RowField(ref.range.lastRow))
      .U16(ColumnWord(ref.range.firstColumn, ref.firstAbsolute))
      .U16(ColumnWord(ref.range.lastColumn, ref.lastAbsolute));
}

u32 ListFlags(TableRows rows, OperandClass operandClass, size_t columnCount, bool otherBook,
              std::optional<u16> flagsAsRead) {
  using namespace ptg_list;
  // kInvalid is owned but not set below, so a mark that the file had is dropped on a save. An
  // operand class needs an entry in kTypes, since the lookup is dereferenced.
  constexpr u32 kOwned =
      kColumns.Mask() | kRowType.Mask() | kType.Mask() | kInvalid.Mask() | kOtherBook.Mask();
  return KeepUnowned(flagsAsRead, kOwned,
                     kColumns.With(columnCount) | kRowType.With(TableRowTypeToListFlags(rows)) |
                         kType.With(*kTypes.Backward(operandClass)) | kOtherBook.If(otherBook));
}

/// Those of the columns named, and what the file had in the others.
std::array<u16, 2> ListColumnWords(std::optional<u16> first, std::optional<u16> last,
                                   const std::optional<std::array<u16, 2>>& asRead) {
  // With first 3, no last and nothing read, the result is {3, 3}. With {3, 0} read it is {3, 0},
  // so an unused second word survives loading and saving.
  const auto kept = asRead.value_or(std::array<u16, 2>{});
  const u16 firstWord = first.value_or(kept[0]);
  // One made in the host gives its single column twice.
  const u16 lastWord = last ? *last : (asRead ? kept[1] : firstWord);
  return {firstWord, lastWord};
}

}  // namespace

u16 ColumnWord(i32 column, AbsoluteParts absolute) {
  using namespace col_rel;
  // The stored bits mean relative, the opposite of AbsoluteParts, so an absolute part leaves its
  // bit clear.
  return static_cast<u16>(kColumn.With(column) | kColumnRelative.If(!absolute.column) |
                          kRowRelative.If(!absolute.row));
}

void KTokenWriter::Write(const RefToken& token) {
  if (token.isArea) return EncodeAreaRef(token);
  EncodeCellRef(token);
}

void KTokenWriter::EncodeCellRef(const RefToken& cell) {
  auto& out = BeginRef(kCellPtgs, cell);
  // The place of a deleted reference is written as it is held, without wrapping the row or adding
  // relative bits.
  if (cell.deleted) {
    out.U32(static_cast<u32>(cell.range.firstRow)).U16(static_cast<u16>(cell.range.firstColumn));
  } else {
    out.U32(RowField(cell.range.firstRow))
        .U16(ColumnWord(cell.range.firstColumn, cell.firstAbsolute));
  }
}

void KTokenWriter::EncodeAreaRef(const RefToken& area) {
  auto& out = BeginRef(kAreaPtgs, area);
  if (area.deleted) {
    const auto& range = area.range;
    out.U32(static_cast<u32>(range.firstRow)).U32(static_cast<u32>(range.lastRow));
    out.U16(static_cast<u16>(range.firstColumn)).U16(static_cast<u16>(range.lastColumn));
  } else {
    EncodeRefOperand(out, area);
  }
}

// Begins the token and returns its writer, to which the caller must add the row and column fields
// next. Sheets are tested first, so a reference with sheets does not take the offset form even in
// a shared formula.
FieldWriter& KTokenWriter::BeginRef(const RefPtgs& ptgs, const RefToken& ref) {
  if (ref.sheets) return EncodeRef3d(ref.deleted ? ptgs.deletedWithSheets : ptgs.withSheets, ref);
  // A reference without a relative part is the same from every cell, and is written as such.
  const bool absolute = ref.firstAbsolute.row && ref.firstAbsolute.column && ref.lastAbsolute.row &&
                        ref.lastAbsolute.column;
  // In a shared formula A1 takes ptgs.offsets and $A$1 takes ptgs.local, while keepsPlaces forces
  // the local form. The flags of both corners count, even for a single cell.
  const auto live =
      HoldsOffsets(kind_) && !absolute && !ref.keepsPlaces ? ptgs.offsets : ptgs.local;
  return rgce_.Append(WithClass(ref.deleted ? ptgs.deleted : live, ref.operandClass));
}

FieldWriter& KTokenWriter::EncodeRef3d(Ptg ptg, const RefToken& ref) {
  // Needs ref.sheets, which BeginRef has checked. With a revision the sheets go into its extra
  // data, so the extern books are not asked for an entry.
  if (revision_) revision_->AddExternSheetExtra(ref);
  const u16 xti = revision_ ? 0 : env_.ExternBooks().GetXti(ref.book, *ref.sheets);
  return rgce_.Append(WithClass(ptg, ref.operandClass)).U16(xti);
}

void KTokenWriter::Write(const NameToken& token) {
  if (token.isCall) return EncodeQualifiedNameRef(token);
  EncodeNameRef(token, token.operandClass);
}

// Needs revision_, which EncodeNameRef has checked. The index fields stay in the token as zeros,
// six bytes for NameX and four for Name, to keep its size; revision_ records which name is meant.
void KTokenWriter::EncodeRevisionNameRef(const NameToken& name, OperandClass operandClass) {
  if (revision_->IsExternName(name)) {
    rgce_.Append(WithClass(Ptg::NameX, operandClass)).U16(0).U32(0);
    revision_->EncodeExternNameRef(name);
  } else {
    rgce_.Append(WithClass(Ptg::Name, operandClass)).U32(0);
    revision_->AddExternNameChunk(name);
  }
}

void KTokenWriter::EncodeNameRef(const NameToken& name, OperandClass operandClass) {
  if (revision_) return EncodeRevisionNameRef(name, operandClass);
  const auto writeNameX = [&](ExternNameRef target) {
    rgce_.Append(WithClass(Ptg::NameX, operandClass)).U16(target.xti).U32(target.nameIndex);
  };
  auto& links = env_.ExternBooks();
  // Must come before the lookups below, because name.index counts within name.book and fits the
  // host's names only when that is this book.
  if (name.book != kThisBook) return writeNameX(links.GetExternName(name.book, name.index));

  auto& names = env_.Names();
  const auto& hostNames = names.HostNames();
  // Names of the calling sheet, and add-in functions below, are linked by their text. They return
  // before GetNameIndex is asked for an index.
  if (hostNames.ScopeOf(name.index) == kCallingSheet) {
    return writeNameX(links.AddSameBookName(hostNames.TextOf(name.index)));
  }
  if (hostNames.RoleOf(name.index) == NameRole::AddInFunction) {
    return writeNameX(links.AddAddInBookName(hostNames.TextOf(name.index)));
  }

  const auto index = names.GetNameIndex(name.index);
  // A plain Name token has no room for a qualifier, so a qualified name becomes a NameX whose
  // entry covers this whole book.
  if (name.qualified) return writeNameX({links.GetXti(kThisBook, kWholeBook), index});
  rgce_.Append(WithClass(Ptg::Name, operandClass)).U32(index);
}

void KTokenWriter::EncodeMatrix(const MatrixToken& token) {
  // A constant cannot have the reference class.
  const auto operandClass =
      token.operandClass == OperandClass::Value ? OperandClass::Value : OperandClass::Array;
  static_assert(std::tuple_size_v<decltype(token.unusedAsRead)> == kPtgArrayDataSize);
  // The token holds only unused bytes, kept as they were read. The values go to rgcb, where they
  // are matched to their tokens by order.
  rgce_.Append(WithClass(Ptg::Array, operandClass)).Write(token.unusedAsRead);
  WriteArrayConstant(buffer_.rgcb, token);
}

void KTokenWriter::EncodeVector(const UnionToken& token) {
  if (token.members.empty()) Throw(kFormulaNotSaved);
  for (const auto& member : token.members) {
    std::visit([this](const auto& value) { Write(value); }, member);
    // Operators follow their operands: members A, B and C become A, B, union, C, union. The first
    // member therefore adds none, and a single member gets no union at all.
    if (&member != &token.members.front()) rgce_.Append(Ptg::Union, 2);
  }
  // The MemFunc token stands before the expression and holds its size, so it can be put in only
  // after the members are written.
  rgce_.InsertMemFunc(token.operandClass);
  rgce_.Append(Ptg::Paren, 1);
}

void KTokenWriter::EncodeTableRef(const TableRefToken& token) {
  const auto* table = env_.Book().Get<ITables>().Find(token.tableId);
  // A table that is not in the workbook leaves #REF! in the formula instead of failing the save.
  if (!table) return Write(ErrorToken{ErrorCode::Ref});

  // No column gives 0, a first alone gives 1, and a first with a last gives 2.
  const size_t columnCount = token.firstColumn ? 1 + token.lastColumn.has_value() : 0;
  const auto [firstWord, lastWord] =
      ListColumnWords(token.firstColumn, token.lastColumn, token.columnWordsAsRead);
  rgce_.Append(Ptg::Extended)
      .U8(Eptg::List)
      .U16(env_.ExternBooks().GetXti(kThisBook, {table->sheet, table->sheet}))
      .U16(ListFlags(token.rows, token.operandClass, columnCount, false, token.flagsAsRead))
      .U32(table->id)
      .U16(firstWord)
      .U16(lastWord);
}

void KTokenWriter::EncodeTableRef(const ExternalTableRefToken& token) {
  // One of the names is not counted as a column, so kMostColumns + 1 names still pass. The test
  // for empty comes first because size() - 1 would wrap around at zero.
  if (token.names.empty() || token.names.size() - 1 > ptg_list::kMostColumns) {
    Throw(kFormulaNotSaved);
  }
  // A count that a file gave is written as it was, even one past what the format names.
  const size_t columnCount = token.columnCount.value_or(token.names.size() - 1);

  const auto sheets = token.sheet < 0 ? kWholeBook : SheetSpan{token.sheet, token.sheet};
  // The record has no column numbers for a table in another book, so these words are the ones that
  // were read, or 0.
  const auto [unusedFirst, unusedLast] =
      ListColumnWords(std::nullopt, std::nullopt, token.columnWordsAsRead);
  rgce_.Append(Ptg::Extended)
      .U8(Eptg::List)
      .U16(env_.ExternBooks().GetXti(token.book, sheets))
      .U16(ListFlags(token.rows, token.operandClass, columnCount, true, token.flagsAsRead))
      .U32(ptg_list::kNoTableId)
      .U16(unusedFirst)
      .U16(unusedLast);
  BuildTableRefData(buffer_.rgcb, token);
}

}  // namespace xlsb
