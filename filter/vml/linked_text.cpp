/*
 * Turns a formula's text back into a token and keeps the text only if that equals the stored
 * token; without a token or a text, the helper writes the formula from its tokens.
 */
#include "filter/vml/linked_text.h"

#include "filter/drawing/write_helper.h"
#include "filter/formula/formula_text.h"
#include "sdk/formulas.h"
#include "sdk/workbook.h"

namespace xlsb {

WStr LinkedFormulaText(const KOoxmlWriteDrawingHelper& helper,
                       const drawing::LinkedFormula& formula) {
  if (formula.token && !formula.text.empty()) {
    auto& sheet = helper.Sheet();
    if (CompileFormulaText(sheet.Book(), formula.text, sheet.Index()) == formula.token) {
      return formula.text;
    }
  }
  return helper.TokensToFormulaText(formula);
}

WStr MacroText(const KOoxmlWriteDrawingHelper& helper, const drawing::LinkedFormula& macro) {
  if (macro.token && !macro.text.empty()) {
    auto named = helper.Sheet().Book().Get<IFormulas>().ParseMacroName(macro.text);
    // Set before the comparison, so the stored token is matched against the qualified form of the
    // name.
    if (named) named->qualified = true;
    if (named && Token(*named) == *macro.token) return macro.text;
  }
  return helper.TokensToFormulaText(macro);
}

}  // namespace xlsb
