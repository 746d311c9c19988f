// The host's knowledge of formulas: its functions, and the way between tokens and text.
#pragma once

#include <map>

#include "sdk/service.h"
#include "sdk/token.h"

/// A function or macro command of the host's library.
struct FUNCPROTOTYPE {
  FunctionId id{};
  WStrView name;
  u8 maxArguments = 255;
  /// Newer than the file format, which stores it as a name that begins with "_xlfn.".
  bool future = false;
  /// Its stored name has "_xlws." after the prefix.
  bool worksheetOnly = false;
  /// The suite's own, stored with "_vyxfn.".
  bool suite = false;
  /// Of a function that is stored as a name: its formula is calculated anew every time.
  bool isVolatile = false;
};

/// How a text names another book.
enum class BookNotation {
  /// As a user reads it: `'C:\Data\[Prices.xlsb]Sheet1'!A1`.
  Path,
  /// As the XML parts of a file have it: `[2]Sheet1!A1`, and `[0]!Name` for this book.
  Number,
};

/// From the `n` of `[n]` to the book's number in IExternalBooks. `[0]` is always this book.
using BookNumbers = std::map<i32, i32>;

class IFormulas : public Service<BookService::Formulas> {
 public:
  /// Null for a function that the host lacks. A prototype lasts as long as the process.
  virtual const FUNCPROTOTYPE* FindFunction(FunctionId id) const = 0;

  /// Without regard to case, and with or without the prefixes of a stored name.
  virtual const FUNCPROTOTYPE* FindFunction(WStrView name) const = 0;

  /// What separates the entries of a list that the user types.
  virtual char16_t ListSeparator() const = 0;

  /// Turns the offsets of a shared formula into the formula of the cell `anchor`.
  virtual void BindSharedFormula(TokenVector& tokens, CellAddress anchor) const = 0;

  /// The numbering of the file that is being read or written.
  virtual void SetBookNumbers(BookNumbers numbers) = 0;

  /// In A1 style, without a leading "=". Empty when the tokens are not one whole expression.
  virtual WStr ToText(TokenSpan tokens, BookNotation notation) const = 0;

  /// Reads one operand in BookNotation::Number, with or without a leading "=": a reference, a name,
  /// a union of them, or a literal. None for any other text. A name is looked for on `sheet`, then
  /// in the book; one that is not defined becomes a placeholder.
  virtual std::optional<Token> Parse(WStrView text, i32 sheet) = 0;

  /// Reads the name of a macro, such as `[0]!Module1.Run`, which may look like a cell.
  virtual std::optional<NameToken> ParseMacroName(WStrView text) = 0;
};
