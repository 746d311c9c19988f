// The texts of the formulas that VML shapes link to, as a save writes them.
#pragma once

#include "sdk/linked_formula.h"

namespace xlsb {

class KOoxmlWriteDrawingHelper;

/// The text as it was read, while it still stands for the formula's token; else the token's text.
/// So a reference keeps its letter case and its quotes, and a macro its book.
WStr LinkedFormulaText(const KOoxmlWriteDrawingHelper& helper,
                       const drawing::LinkedFormula& formula);
WStr MacroText(const KOoxmlWriteDrawingHelper& helper, const drawing::LinkedFormula& macro);

}  // namespace xlsb
