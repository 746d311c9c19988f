#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "sdk/pivot_value.h"

class IFormulas;

namespace xlsb {

struct BiffFunction;

struct DecodedPivotFormula {
  /// A token that stands in for what one of the PNames after the formula names.
  struct PendingName {
    size_t token;
    u32 ordinal;
  };

  PivotFormula tokens;
  std::vector<PendingName> pending;
};

/// Decodes the formulas of calculated fields and items.
class KXlsbPivotFormulaDecoder {
 public:
  explicit KXlsbPivotFormulaDecoder(const IFormulas& functions) : functions_(functions) {}

  /// None for a formula that is cut, calls a function that the host lacks, or holds more than
  /// constants, operators, functions and PNames.
  std::optional<DecodedPivotFormula> DecodeParsedFormula(FieldCursor fields);

 private:
  // Each gives false for a token that fails the formula.
  bool ReadToken();
  bool ReadOperator(u8 id);
  bool ReadExtended();
  bool ReadAttr();
  bool ReadFunc(OperandClass operandClass);
  bool ReadFuncVar(OperandClass operandClass);
  bool AppendCall(BiffFunction function, u8 argumentCount, OperandClass operandClass);
  bool Append(PivotToken token);

  const IFormulas& functions_;
  FieldCursor rgce_;
  DecodedPivotFormula formula_;
};

}  // namespace xlsb
