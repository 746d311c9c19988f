#pragma once

#include <memory>

#include "filter/core/biff12/formula_buffer.h"
#include "sdk/token.h"

namespace xlsb {

class KTokenWriter;
class KXlsbWriterEnv;

/// What a formula is written for.
enum class XlsbFormulaKind : u32 {
  /// Also a table column's formula and a connection's parameter.
  Cell = 1,
  Array = 2,
  /// Its relative references are offsets from the anchor: see ShiftReferences.
  Shared = 3,
  Name = 4,
  ExternalName = 5,
  ConditionalFormat = 6,
  Validation = 7,
  /// The first formula of a list validation.
  ValidationList = 8,
  Sparkline = 9,
  Revision = 10,
};

/// Turns the host's tokens into parsed formulas, and enters the names and links that they need in
/// the tables of the save. It reuses its buffer: a result lasts until the next call, so copy one
/// that is needed longer.
///
///   out.WriteFormula(env.FormulaEncoder().Encode(tokens, XlsbFormulaKind::Cell));
class KXlsbFormulaEncoder {
 public:
  explicit KXlsbFormulaEncoder(KXlsbWriterEnv& env);
  ~KXlsbFormulaEncoder();

  /// No tokens give an empty formula. Throws kFormulaNotSaved for tokens that are not one whole
  /// expression or that the format cannot hold. A formula gets the volatile mark when a function
  /// in it is volatile, or when `markVolatile` asks for it.
  const XlsbFormulaBuffer& Encode(TokenSpan tokens, XlsbFormulaKind kind,
                                  bool markVolatile = false);

  /// The formula of every member of a shared or array formula.
  const XlsbFormulaBuffer& EncodePtgExp(CellAddress anchor);

  /// The value of another book's name: an error or a reference with sheets, else #REF!.
  const XlsbFormulaBuffer& EncodeExternNameFormula(const Token& value);

  /// The link of an OLE object to an item of its source; an empty item is the whole source.
  const XlsbFormulaBuffer& EncodeOleLinkFormula(WStrView className, WStrView source, WStrView item,
                                                bool advise);

 private:
  KXlsbWriterEnv& env_;
  XlsbFormulaBuffer buffer_;
  std::unique_ptr<KTokenWriter> writer_;
};

}  // namespace xlsb
