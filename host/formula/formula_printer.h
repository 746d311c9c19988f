#pragma once

#include "host/formula/operand_printer.h"

namespace host {

/// As IFormulas::ToText.
WStr PrintFormula(TokenSpan tokens, const OperandPrinter& operands);

}  // namespace host
