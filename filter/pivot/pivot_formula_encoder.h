#pragma once

#include "filter/core/biff12/formula_buffer.h"
#include "filter/formula/rgce_builder.h"
#include "sdk/pivot_value.h"

class IFormulas;

namespace xlsb {

/// Encodes the formulas of calculated fields and items. A result lasts until the next Encode.
class KXlsbPivotFormulaEncoder {
 public:
  explicit KXlsbPivotFormulaEncoder(const IFormulas& functions)
      : functions_(functions), rgce_(buffer_.rgce, buffer_.rgcb) {}
  KXlsbPivotFormulaEncoder(const KXlsbPivotFormulaEncoder&) = delete;
  KXlsbPivotFormulaEncoder& operator=(const KXlsbPivotFormulaEncoder&) = delete;

  /// A formula with a function or an operator that has no number in the file, or whose tokens do
  /// not make one value, becomes #NAME?.
  const XlsbFormulaBuffer& Encode(const PivotFormula& formula);

  /// What the formula's operands stand for, to be written after it.
  const std::vector<PivotReferenceToken>& PNames() const { return pnames_; }

 private:
  // Each gives false for a token that the file cannot hold.
  bool Write(const IntegerToken& token);
  bool Write(const NumberToken& token);
  bool Write(const SpaceToken& token);
  bool Write(const VolatileMarkToken& token);
  bool Write(const KeptMarkToken& token);
  bool Write(const BoolToken& token);
  bool Write(const StringToken& token);
  bool Write(const ErrorToken& token);
  bool Write(const OperatorToken& token);
  bool Write(const PunctuationToken& token);
  bool Write(const FunctionToken& token);
  bool Write(const PivotReferenceToken& token);

  void Clear();
  /// Whether the last `count` operands are there for a token to take.
  bool Takes(size_t count) const { return rgce_.OperandCount() >= count; }

  const IFormulas& functions_;
  XlsbFormulaBuffer buffer_;
  /// Writes into buffer_, knowing where each operand begins, so that the jumps of IF and CHOOSE
  /// can be put between their arguments.
  KRgceBuilder rgce_;
  std::vector<PivotReferenceToken> pnames_;
};

}  // namespace xlsb
