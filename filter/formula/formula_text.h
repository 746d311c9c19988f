// Formulas that drawings and controls store as text.
#pragma once

#include "sdk/token.h"

class IBook;

namespace xlsb {

/// A text link, a camera range or a control's link, as one token. A reference or name comes back
/// with the reference class. None for a text that does not compile.
std::optional<Token> CompileFormulaText(IBook& book, WStrView text, i32 sheet);

}  // namespace xlsb
