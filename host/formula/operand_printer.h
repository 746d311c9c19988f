/*
 * Declares the printer that gives each kind of operand token its text, with overloads so that a
 * visitor can call Text on whatever a variant holds. The private helpers build the prefixes from
 * the book, the notation and the book numbers given at construction.
 */
#pragma once

#include "sdk/formulas.h"

class IBook;

namespace host {

/// The text of single operands.
class OperandPrinter {
 public:
  // Keeps references to the book and the map, so both must outlive the printer.
  OperandPrinter(const IBook& book, BookNotation notation, const std::map<i32, i32>& numbersByBook)
      : book_(book), notation_(notation), numbersByBook_(numbersByBook) {}

  WStr Text(const IntegerToken& token) const;
  WStr Text(const NumberToken& token) const;
  WStr Text(const BoolToken& token) const;
  WStr Text(const StringToken& token) const;
  WStr Text(const ErrorToken& token) const;
  WStr Text(const MatrixToken& token) const;
  WStr Text(const RefToken& token) const;
  WStr Text(const NameToken& token) const;
  WStr Text(const UnionToken& token) const;
  WStr Text(const TableRefToken& token) const;
  WStr Text(const ExternalTableRefToken& token) const;

 private:
  /// What stands before an address or a name, with its "!".
  WStr SheetsPrefix(i32 book, SheetSpan sheets) const;
  WStr BookPrefix(i32 book) const;
  // The book's prefix for a name of book scope, otherwise that of its one sheet.
  WStr ScopePrefix(i32 book, i32 scope) const;

  WStr BookNumberText(i32 book) const;
  const WStr* SheetName(i32 book, i32 sheet) const;

  const IBook& book_;
  BookNotation notation_;
  const std::map<i32, i32>& numbersByBook_;
};

}  // namespace host
