/*
 * Builds a formula's token bytes and extra data in one buffer that all methods share. Ordinary
 * token lists go through the token writer, which holds a reference to that buffer; the special
 * forms clear it and write their few tokens directly.
 */
#include "filter/formula/encoder.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/formula/token_writer.h"
#include "filter/writer/extern_book_exporter.h"
#include "filter/writer/writer_env.h"

namespace xlsb {
namespace {

/// An external name's reference has its sheets in place of an XTI, and rows of 16 bits.
void WriteExternNameRef(FieldWriter& out, const RefToken& ref) {
  const auto& ptgs = ref.isArea ? kAreaPtgs : kCellPtgs;
  out.U8(ref.deleted ? ptgs.deletedWithSheets : ptgs.withSheets)
      .U16(ref.sheets->first)
      .U16(ref.sheets->last);

  const auto& range = ref.range;
  const auto firstColumn = ColumnWord(range.firstColumn, ref.firstAbsolute);
  // Deleted references keep the layout size of live ones but carry plain columns without the flags
  // for relative parts. An area takes 13 bytes either way: 1 for the token, 4 for the sheets and 8
  // for rows and columns.
  if (ref.deleted && ref.isArea) {
    out.U16(range.firstRow).U16(range.lastRow).U16(range.firstColumn).U16(range.lastColumn);
  } else if (ref.deleted) {
    out.U16(range.firstRow).U16(range.firstColumn);
  } else if (ref.isArea) {
    out.U16(range.firstRow).U16(range.lastRow);
    out.U16(firstColumn).U16(ColumnWord(range.lastColumn, ref.lastAbsolute));
  } else {
    out.U16(range.firstRow).U16(firstColumn);
  }
}

}  // namespace

// The writer keeps a reference to buffer_, which is declared before writer_ and so is constructed
// earlier and destroyed later.
KXlsbFormulaEncoder::KXlsbFormulaEncoder(KXlsbWriterEnv& env)
    : env_(env), writer_(std::make_unique<KTokenWriter>(env, buffer_)) {}

KXlsbFormulaEncoder::~KXlsbFormulaEncoder() = default;

const XlsbFormulaBuffer& KXlsbFormulaEncoder::Encode(TokenSpan tokens, XlsbFormulaKind kind,
                                                     bool markVolatile) {
  writer_->Run(tokens, kind, markVolatile);
  return buffer_;
}

const XlsbFormulaBuffer& KXlsbFormulaEncoder::EncodePtgExp(CellAddress anchor) {
  buffer_.Clear();
  // The anchor is split: for row 4, column 2, rgce holds the token and 4, while rgcb holds 2.
  buffer_.rgce.U8(Ptg::Exp).U32(anchor.row);
  buffer_.rgcb.U32(anchor.column);
  return buffer_;
}

const XlsbFormulaBuffer& KXlsbFormulaEncoder::EncodeExternNameFormula(const Token& value) {
  buffer_.Clear();
  const auto* ref = std::get_if<RefToken>(&value);
  // A reference without sheets, or to the calling sheet, falls through to the error branch. Not
  // being an error token, it becomes #REF!, as does a number or text.
  if (ref && ref->sheets && ref->sheets->first != kCallingSheet) {
    WriteExternNameRef(buffer_.rgce, *ref);
  } else {
    const auto* error = std::get_if<ErrorToken>(&value);
    buffer_.rgce.U8(Ptg::Err).U8(ErrorToBErr(error ? error->code : ErrorCode::Ref));
  }
  return buffer_;
}

const XlsbFormulaBuffer& KXlsbFormulaEncoder::EncodeOleLinkFormula(WStrView className,
                                                                   WStrView source, WStrView item,
                                                                   bool advise) {
  // The link is entered in the table of external books first, because the token consists of the
  // two indexes that this returns.
  const auto target = env_.ExternBooks().AddOleLinkItem(className, source, item, advise);
  buffer_.Clear();
  buffer_.rgce.U8(Ptg::NameX).U16(target.xti).U32(target.nameIndex);
  return buffer_;
}

}  // namespace xlsb
