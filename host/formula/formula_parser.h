#pragma once

#include "sdk/formulas.h"

class IBook;

namespace host {

/// Reads one text for IFormulas::Parse or IFormulas::ParseMacroName.
class FormulaParser {
 public:
  FormulaParser(IBook& book, const BookNumbers& booksByNumber, WStrView text, i32 sheet);

  std::optional<Token> ParseOperand();
  std::optional<NameToken> ParseMacroName();

 private:
  /// What stands before a "!".
  struct Qualifier {
    bool given = false;
    i32 book = kThisBook;
    std::optional<SheetSpan> sheets{};
  };

  bool Skip(char16_t character);
  WStrView TakeWord(WStrView alsoAllowed);
  std::optional<WStr> TakeQuoted(char16_t quote);

  std::optional<Token> ReadLiteral();
  std::optional<Scalar> ReadScalar();
  std::optional<Token> ReadMatrix();

  std::optional<Token> ReadReferences();
  std::optional<UnionToken::Member> ReadMember();

  /// None when it names a book or sheet that is not there.
  std::optional<Qualifier> ReadQualifier();
  std::optional<Qualifier> ResolveQualifier(WStrView text) const;
  std::optional<i32> FindSheet(i32 book, WStrView name) const;
  NameToken MakeName(const Qualifier& qualifier, WStrView text);

  IBook& book_;
  const BookNumbers& booksByNumber_;
  WStrView rest_;
  i32 sheet_;
};

}  // namespace host
