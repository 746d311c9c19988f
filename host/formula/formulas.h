#pragma once

#include "sdk/formulas.h"

class IBook;

namespace host {

class Formulas final : public IFormulas {
 public:
  explicit Formulas(IBook& book) : book_(book) {}

  const FUNCPROTOTYPE* FindFunction(FunctionId id) const override;
  const FUNCPROTOTYPE* FindFunction(WStrView name) const override;
  char16_t ListSeparator() const override { return u','; }
  void BindSharedFormula(TokenVector& tokens, CellAddress anchor) const override;
  void SetBookNumbers(BookNumbers numbers) override;
  WStr ToText(TokenSpan tokens, BookNotation notation) const override;
  std::optional<Token> Parse(WStrView text, i32 sheet) override;
  std::optional<NameToken> ParseMacroName(WStrView text) override;

 private:
  IBook& book_;
  BookNumbers booksByNumber_;
  std::map<i32, i32> numbersByBook_;
};

}  // namespace host
