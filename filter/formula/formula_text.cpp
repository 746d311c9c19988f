/*
 * Lets the host parse the text, then sets the reference class on a result that is a reference or a
 * name; other tokens pass unchanged.
 */
#include "filter/formula/formula_text.h"

#include "sdk/formulas.h"
#include "sdk/workbook.h"

namespace xlsb {

std::optional<Token> CompileFormulaText(IBook& book, WStrView text, i32 sheet) {
  auto token = book.Get<IFormulas>().Parse(text, sheet);
  if (!token) return std::nullopt;
  if (auto* ref = std::get_if<RefToken>(&*token)) ref->operandClass = OperandClass::Reference;
  if (auto* name = std::get_if<NameToken>(&*token)) name->operandClass = OperandClass::Reference;
  return token;
}

}  // namespace xlsb
