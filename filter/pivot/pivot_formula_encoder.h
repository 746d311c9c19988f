#pragma once

#include "filter/core/biff12/formula_buffer.h"
#include "sdk/pivot_value.h"

class IFormulas;

namespace xlsb {

/// Encodes the formulas of calculated fields and items. A result lasts until the next Encode.
class KXlsbPivotFormulaEncoder {
 public:
  explicit KXlsbPivotFormulaEncoder(const IFormulas& functions) : functions_(functions) {}

  /// A formula with a function or an operator that has no number in the file becomes #NAME?.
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

  const IFormulas& functions_;
  XlsbFormulaBuffer buffer_;
  std::vector<PivotReferenceToken> pnames_;
};

}  // namespace xlsb
