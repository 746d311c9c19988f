#include "filter/pivot/pivot_formula_encoder.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/formula/catalogue.h"
#include "filter/formula/extra_data.h"
#include "filter/formula/ptg.h"
#include "filter/formula/rgce_builder.h"
#include "sdk/formulas.h"

namespace xlsb {

const XlsbFormulaBuffer& KXlsbPivotFormulaEncoder::Encode(const PivotFormula& formula) {
  Clear();
  const auto write = [this](const PivotToken& token) {
    return std::visit([this](const auto& alternative) { return Write(alternative); }, token);
  };
  if (!std::ranges::all_of(formula, write)) {
    Clear();
    Write(ErrorToken{ErrorCode::Name});
  }
  return buffer_;
}

void KXlsbPivotFormulaEncoder::Clear() {
  buffer_.Clear();
  pnames_.clear();
}

bool KXlsbPivotFormulaEncoder::Write(const IntegerToken& token) {
  if (token.value < 0 || token.value > UINT16_MAX) {
    return Write(NumberToken{static_cast<double>(token.value)});
  }
  buffer_.rgce.U8(Ptg::Int).U16(token.value);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const NumberToken& token) {
  buffer_.rgce.U8(Ptg::Num).F64(token.value);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const SpaceToken& token) {
  WriteSpace(buffer_.rgce, token);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const VolatileMarkToken& token) {
  buffer_.rgce.U8(Ptg::Attr).U8(PtgAttr::Semi).U16(token.unusedAsRead);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const KeptMarkToken& token) {
  buffer_.rgce.U8(Ptg::Attr).U8(token.kind).U16(token.data);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const BoolToken& token) {
  buffer_.rgce.U8(Ptg::Bool).U8(BoolByte(token));
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const StringToken& token) {
  buffer_.rgce.U8(Ptg::Str).WriteU16WString(WStrView(token.text).substr(0, kLongestFormulaString));
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const ErrorToken& token) {
  buffer_.rgce.U8(Ptg::Err).U8(ErrorToBErr(token.code));
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const OperatorToken& token) {
  const auto id = kOperatorPtgs.Backward(token.code);
  if (id) buffer_.rgce.U8(*id);
  return id.has_value();
}

bool KXlsbPivotFormulaEncoder::Write(const PunctuationToken& token) {
  buffer_.rgce.U8(token.mark == Punctuation::Parentheses ? Ptg::Paren : Ptg::MissArg);
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const FunctionToken& token) {
  if (token.shortSum && token.id == FunctionId::Sum && token.argumentCount == 1) {
    buffer_.rgce.U8(Ptg::Attr).U8(PtgAttr::Sum).U16(token.shortSumData);
    return true;
  }
  const auto* prototype = functions_.FindFunction(token.id);
  const auto function = MapHostFunctionId(token.id);
  if (!function || (prototype && (prototype->future || prototype->suite))) return false;
  // A call made in the host takes values; one that was read keeps the class of its token.
  const auto operandClass =
      token.operandClass == OperandClass::None ? OperandClass::Value : token.operandClass;
  if (!function->isCommand && GetFixedArgumentCount(*function)) {
    buffer_.rgce.U8(WithClass(Ptg::Func, operandClass)).U16(function->number);
  } else {
    buffer_.rgce.U8(WithClass(Ptg::FuncVar, operandClass))
        .U8(token.argumentCount)
        .U16(func_var::kNumber.With(function->number) | func_var::kCommand.If(function->isCommand));
  }
  return true;
}

bool KXlsbPivotFormulaEncoder::Write(const PivotReferenceToken& token) {
  buffer_.rgce.U8(Ptg::Extended).U8(Eptg::SxName).U32(pnames_.size());
  pnames_.push_back(token);
  return true;
}

}  // namespace xlsb
