#include "host/formula/formulas.h"

#include "host/formula/formula_parser.h"
#include "host/formula/formula_printer.h"
#include "host/formula/function_library.h"

namespace host {

const FUNCPROTOTYPE* Formulas::FindFunction(FunctionId id) const { return FindPrototype(id); }

const FUNCPROTOTYPE* Formulas::FindFunction(WStrView name) const { return FindPrototype(name); }

void Formulas::BindSharedFormula(TokenVector& tokens, CellAddress anchor) const {
  ShiftReferences(tokens, anchor.row, anchor.column);
}

void Formulas::SetBookNumbers(BookNumbers numbers) {
  booksByNumber_ = std::move(numbers);
  numbersByBook_.clear();
  for (const auto& [number, book] : booksByNumber_) numbersByBook_.emplace(book, number);
}

WStr Formulas::ToText(TokenSpan tokens, BookNotation notation) const {
  return PrintFormula(tokens, {book_, notation, numbersByBook_});
}

std::optional<Token> Formulas::Parse(WStrView text, i32 sheet) {
  return FormulaParser(book_, booksByNumber_, text, sheet).ParseOperand();
}

std::optional<NameToken> Formulas::ParseMacroName(WStrView text) {
  return FormulaParser(book_, booksByNumber_, text, kNoSheet).ParseMacroName();
}

}  // namespace host
