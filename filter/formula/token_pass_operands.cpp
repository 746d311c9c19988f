#include <algorithm>

#include "filter/formula/extra_data.h"
#include "filter/formula/reference_resolver.h"
#include "filter/formula/token_pass.h"

namespace xlsb {
namespace {

bool HoldsOffsets(FormulaSource source) {
  return source == FormulaSource::Name || source == FormulaSource::Shared ||
         source == FormulaSource::Validation || source == FormulaSource::ConditionalFormat;
}

/// A 3-D reference has no token of its own for offsets: the kind of formula tells.
RelativeParts RelativePartsOf3d(FormulaSource source) {
  return HoldsOffsets(source) ? RelativeParts::Offsets : RelativeParts::Places;
}

/// Those whose references with relative parts a save writes as offsets, which need to know the
/// ones that are places.
bool SavedWithOffsets(FormulaSource source) {
  return HoldsOffsets(source) || source == FormulaSource::Sparkline;
}

bool HasRelativePart(const RefToken& ref) {
  return !ref.firstAbsolute.row || !ref.firstAbsolute.column || !ref.lastAbsolute.row ||
         !ref.lastAbsolute.column;
}

}  // namespace

void KTokenPass::ReadString() {
  auto text = rgce_.Chars(rgce_.U16());
  if (source_ != FormulaSource::Validation || text.find(u'\0') == WStr::npos) {
    return stack_.PushOperand(StringToken{std::move(text)});
  }
  StringToken list{.text = text, .textAsRead = text};
  std::ranges::replace(list.text, u'\0', resolver_.Formulas().ListSeparator());
  stack_.PushOperand(std::move(list));
}

void KTokenPass::ReadArray(OperandClass operandClass) {
  const auto unused = rgce_.Take(kPtgArrayDataSize);
  if (operandClass == OperandClass::Reference) return Fail(DecodeFailure::Malformed);
  auto matrix = ReadArrayConstant(rgcb_);
  if (!matrix) {
    // The rest of the formula stands; the extra data after a damaged constant is no one's.
    rgcb_ = FieldCursor();
    return stack_.PushOperand(ErrorToken{ErrorCode::Ref});
  }
  matrix->operandClass = operandClass;
  std::ranges::copy(unused, matrix->unusedAsRead.begin());
  stack_.PushOperand(std::move(*matrix));
}

void KTokenPass::ReadName(OperandClass operandClass) {
  const auto nameIndex = rgce_.U32();
  PushName(revision_ ? revision_->ReadName(rgcb_) : resolver_.MakeNameToken(nameIndex),
           operandClass);
}

void KTokenPass::ReadNameX(OperandClass operandClass) {
  const auto xtiIndex = rgce_.U16();
  const auto nameIndex = rgce_.U32();
  PushName(revision_ ? revision_->ReadExternName(rgcb_)
                     : resolver_.MakeExternNameToken(xtiIndex, nameIndex),
           operandClass);
}

void KTokenPass::PushName(std::optional<NameToken> name, OperandClass operandClass) {
  if (!name) return Fail(DecodeFailure::NameNotFound);
  name->operandClass = operandClass;
  stack_.PushOperand(*name);
}

RefToken KTokenPass::ReadCell(RelativeParts relativeParts) {
  const auto row = rgce_.U32();
  return MakeCellRefToken({row, rgce_.U16()}, relativeParts);
}

RefToken KTokenPass::ReadArea(RelativeParts relativeParts) {
  const auto firstRow = rgce_.U32();
  const auto lastRow = rgce_.U32();
  const auto firstColumn = rgce_.U16();
  const auto lastColumn = rgce_.U16();
  return MakeAreaRefToken({firstRow, firstColumn}, {lastRow, lastColumn}, relativeParts);
}

void KTokenPass::PushLocalRef(RefToken ref, OperandClass operandClass) {
  // A name has no sheet of its own that the reference could be on, so it has no value.
  if (source_ == FormulaSource::Name) return EndWith(ErrorToken{ErrorCode::NotAvailable});
  ref.operandClass = operandClass;
  stack_.PushOperand(ref);
}

void KTokenPass::PushPlacesRef(RefToken ref, OperandClass operandClass) {
  ref.keepsPlaces = SavedWithOffsets(source_) && HasRelativePart(ref);
  PushLocalRef(ref, operandClass);
}

// Not the constant #REF!, which may not stand where only a reference can: SUMIF(#REF!,1), A1:#REF!.
void KTokenPass::ReadDeletedRef(Ptg ptg, OperandClass operandClass) {
  auto ref = ReadDeletedOperand(ptg == Ptg::AreaErr);
  ref.operandClass = operandClass;
  stack_.PushOperand(ref);
}

/// What stands where the cells were means nothing, and often is what they were before a
/// conversion; it is kept word for word, so that a save gives it back.
RefToken KTokenPass::ReadDeletedOperand(bool isArea) {
  RefToken ref{.isArea = isArea, .deleted = true};
  auto& range = ref.range;
  range.firstRow = static_cast<i32>(rgce_.U32());
  range.lastRow = isArea ? static_cast<i32>(rgce_.U32()) : range.firstRow;
  range.firstColumn = rgce_.U16();
  range.lastColumn = isArea ? rgce_.U16() : range.firstColumn;
  return ref;
}

void KTokenPass::ReadRef3d(Ptg ptg, OperandClass operandClass) {
  const auto xtiIndex = rgce_.U16();
  const bool isArea = ptg == Ptg::Area3d || ptg == Ptg::AreaErr3d;
  const bool deleted = ptg == Ptg::RefErr3d || ptg == Ptg::AreaErr3d;
  const auto relativeParts = RelativePartsOf3d(source_);
  auto ref = deleted ? ReadDeletedOperand(isArea)
                     : (isArea ? ReadArea(relativeParts) : ReadCell(relativeParts));
  ref.operandClass = operandClass;
  if (!ResolveSheets(xtiIndex, ref)) return Fail(DecodeFailure::LookupFailed);

  const bool sheetsValid = revision_ || AreSheetsValid(ref);
  if (!sheetsValid) {
    ref = {.operandClass = operandClass,
           .isArea = isArea,
           .deleted = true,
           .book = ref.book,
           .sheets = SheetSpan{}};
  }
  stack_.PushOperand(ref);
}

bool KTokenPass::ResolveSheets(u16 xtiIndex, RefToken& ref) {
  if (revision_) return revision_->ReadSheets(rgcb_, ref);
  const auto xti = resolver_.ResolveXti(xtiIndex);
  if (!xti) return false;
  ref.book = xti->book;
  ref.sheets = xti->sheets;
  return true;
}

bool KTokenPass::AreSheetsValid(const RefToken& ref) const {
  if (ref.sheets->first == kCallingSheet) {
    return source_ == FormulaSource::Name || resolver_.IsMacroSheet(sheet_);
  }
  return ref.sheets->last < resolver_.GetSheetCount(ref.book);
}

void KTokenPass::ReadList() {
  using namespace ptg_list;
  if (Eptg{rgce_.U8()} != Eptg::List) return Fail(DecodeFailure::LookupFailed);
  const auto xtiIndex = rgce_.U16();
  const auto flags = rgce_.U16();
  const auto tableId = rgce_.U32();
  const auto firstColumn = rgce_.U16();
  const auto lastColumn = rgce_.U16();

  // Rows of a kind that the format does not list refer to nothing that can be found.
  const auto rows = kRowTypes.Forward(kRowType.In(flags));
  if (kInvalid.In(flags) || !rows) return stack_.PushOperand(ErrorToken{ErrorCode::Ref});
  const auto operandClass = kTypes.Forward(kType.In(flags)).value_or(OperandClass::None);
  const std::array columnWords{firstColumn, lastColumn};
  if (kOtherBook.In(flags)) {
    return ReadExternalTable(xtiIndex, flags, columnWords, *rows, operandClass);
  }

  TableRefToken token{tableId, *rows, operandClass};
  token.flagsAsRead = flags;
  token.columnWordsAsRead = columnWords;
  if (kColumns.In(flags) >= 1) token.firstColumn = firstColumn;
  if (kColumns.In(flags) == kMostColumns) token.lastColumn = lastColumn;
  stack_.PushOperand(token);
}

void KTokenPass::ReadExternalTable(u16 xtiIndex, u16 flags, std::array<u16, 2> columnWords,
                                   TableRows rows, OperandClass operandClass) {
  auto names = ReadTableNames(rgcb_);
  if (!names) return Fail(DecodeFailure::Malformed);
  const auto xti = resolver_.ResolveXti(xtiIndex);
  if (!xti || xti->book == kThisBook) return Fail(DecodeFailure::LookupFailed);
  ExternalTableRefToken token{
      .book = xti->book, .sheet = xti->sheets.first, .rows = rows, .operandClass = operandClass};
  token.names = std::move(*names);
  // The flags say what the reference spans, even where the names list more columns or fewer.
  if (const auto columns = ptg_list::kColumns.In<u8>(flags); columns != token.names.size() - 1) {
    token.columnCount = columns;
  }
  token.flagsAsRead = flags;
  token.columnWordsAsRead = columnWords;
  stack_.PushOperand(std::move(token));
}

}  // namespace xlsb
