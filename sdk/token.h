// The tokens of a formula: plain values, in reverse Polish order.
#pragma once

#include <array>
#include <optional>
#include <variant>

#include "sdk/error_code.h"
#include "sdk/function_id.h"
#include "sdk/range.h"
#include "sdk/rare_optional.h"

/// The book that holds the formula. Other numbers are those of IExternalBooks.
inline constexpr i32 kThisBook = 0;

/// Stand-ins for a sheet index.
inline constexpr i32 kNoSheet = -1;
inline constexpr i32 kBookScope = -2;
/// Whichever sheet a defined name is used on: `!A1`, `!Name`.
inline constexpr i32 kCallingSheet = -3;

/// How an operand or a result is taken by what consumes it.
enum class OperandClass : u8 { None = 0, Reference = 1, Value = 2, Array = 3 };

/// A constant outside a formula's own tokens; std::monostate is a blank.
using Scalar = std::variant<std::monostate, double, bool, WStr, ErrorCode>;

struct IntegerToken {
  i32 value = 0;
  bool operator==(const IntegerToken&) const = default;
};

struct NumberToken {
  double value = 0;
  bool operator==(const NumberToken&) const = default;
};

struct BoolToken {
  bool value = false;
  /// The byte of a file, in which any value but 0 is TRUE; a save keeps it while it says `value`.
  /// None in one made in the host.
  std::optional<u8> byteAsRead{};
  bool operator==(const BoolToken&) const = default;
};

struct StringToken {
  WStr text;
  /// Of the list of a validation, which reads with the host's list separator: the text as the file
  /// had it, with NULs between the entries. A save keeps it while it reads as `text`; none in one
  /// made in the host.
  /// Held apart, so that the texts of formulas, which almost never have it, cost no more room.
  RareOptional<WStr> textAsRead{};
  bool operator==(const StringToken&) const = default;
};

struct ErrorToken {
  ErrorCode code = ErrorCode::NotAvailable;
  bool operator==(const ErrorToken&) const = default;
};

/// An array constant.
struct MatrixToken {
  OperandClass operandClass = OperandClass::None;
  u32 columns = 0;
  /// Row by row.
  std::vector<Scalar> elements;
  /// What the file kept in the token's unused bytes, which means nothing; zeros in one made in
  /// the host.
  std::array<u8, 14> unusedAsRead{};
  bool operator==(const MatrixToken&) const = default;
};

enum class Operator : u16 {
  Plus = 0,
  Minus = 1,
  Percent = 2,
  /// `@A1`
  Single = 3,
  /// `A1#`
  Spill = 4,
  /// `A1.:B2`, `A1:.B2`, `A1.:.B2`
  TrimLeading = 5,
  TrimTrailing = 6,
  TrimBoth = 7,

  Add = 0x101,
  Subtract = 0x102,
  Multiply = 0x103,
  Divide = 0x104,
  Power = 0x105,
  Concat = 0x108,
  Less = 0x120,
  LessOrEqual = 0x130,
  Greater = 0x140,
  GreaterOrEqual = 0x150,
  Equal = 0x160,
  NotEqual = 0x170,
  Intersect = 0x180,
  Union = 0x190,
  Range = 0x1A0,
};

struct OperatorToken {
  Operator code = Operator::Plus;
  /// Of the operators from Single to TrimBoth.
  OperandClass operandClass = OperandClass::None;
  /// A Single that a cell formula implies by taking its operand as a value.
  bool implied = false;

  constexpr bool IsBinary() const { return code >= Operator::Add; }
  bool operator==(const OperatorToken&) const = default;
};

enum class Punctuation : u8 { MissingArgument = 6, Parentheses = 8 };

struct PunctuationToken {
  Punctuation mark = Punctuation::Parentheses;
  bool operator==(const PunctuationToken&) const = default;
};

enum class JumpKind : u8 { If = 2, Choose = 4, Goto = 8 };

/// Lets IF and CHOOSE skip the arguments that they do not need. It is no operand.
struct JumpToken {
  JumpKind kind = JumpKind::Goto;
  /// The number of tokens between this and the call's next jump; 0 for its last.
  u16 length = 0;
  bool operator==(const JumpToken&) const = default;
};

/// Where white space that the user typed stands.
enum class SpaceKind : u8 {
  Spaces = 0,
  LineBreaks = 1,
  SpacesBeforeOpenParenthesis = 2,
  LineBreaksBeforeOpenParenthesis = 3,
  SpacesBeforeCloseParenthesis = 4,
  LineBreaksBeforeCloseParenthesis = 5,
  /// Between the "=" and the formula.
  SpacesBeforeFormula = 6,
};

/// White space that the user typed, in front of the token or the parenthesis that follows it. It
/// is no operand, and a formula means the same without it.
struct SpaceToken {
  SpaceKind kind = SpaceKind::Spaces;
  u8 count = 1;
  /// The file kept the mark of a formula that is worked out at every change in the same token.
  bool marksVolatile = false;
  bool operator==(const SpaceToken&) const = default;
};

/// The mark of a formula that is worked out at every change, as a file kept it in front of the
/// formula. It is no operand, and stands first wherever it is in the tokens. A formula that calls
/// a volatile function gets one when it is saved without it.
struct VolatileMarkToken {
  /// What the file kept in the token's unused data word, which means nothing; zero in one made in
  /// the host.
  u16 unusedAsRead = 0;
  bool operator==(const VolatileMarkToken&) const = default;
};

/// A mark of a kind that the host does not read, such as the one of a formula that sets what a
/// name of a macro stands for, as a file kept it among the tokens: its kind and its data word. It
/// is no operand, and stands first wherever it is in the tokens, after the volatile mark.
struct KeptMarkToken {
  u8 kind = 0;
  u16 data = 0;
  /// It also marks the formula as one that is worked out at every change.
  bool marksVolatile = false;
  bool operator==(const KeptMarkToken&) const = default;
};

/// A call of a function of the host's library. The first argument of LET and LAMBDA is the name
/// that stands for them.
struct FunctionToken {
  FunctionId id{};
  u8 argumentCount = 0;
  OperandClass operandClass = OperandClass::None;
  /// The first argument yields the function that is called: `LAMBDA(x,x+1)(2)`.
  bool callsFirstArgument = false;
  /// SUM of one argument in the short form that the file had.
  bool shortSum = false;
  /// Of the short form: what the file kept in its unused data word, which means nothing; zero in
  /// one made in the host.
  u16 shortSumData = 0;
  bool operator==(const FunctionToken&) const = default;
};

/// Both ends are kNoSheet once the sheet is deleted.
struct SheetSpan {
  i32 first = kNoSheet;
  i32 last = kNoSheet;
  auto operator<=>(const SheetSpan&) const = default;
};

/// Which parts of an address have a `$`.
struct AbsoluteParts {
  bool row = false;
  bool column = false;
  bool operator==(const AbsoluteParts&) const = default;
};

/// A cell or an area. In defined names, conditional formats and validations a relative part is an
/// offset, modulo the grid, from the cell where the formula is used.
struct RefToken {
  /// Both corners are the same for a cell.
  CellRange range{};
  AbsoluteParts firstAbsolute{};
  AbsoluteParts lastAbsolute{};
  OperandClass operandClass = OperandClass::None;
  bool isArea = false;
  /// `A:C` and `1:3`. The other dimension spans the grid; its parts are absolute in one that the
  /// host makes, and as the file had them in one that is read.
  bool wholeColumns = false;
  bool wholeRows = false;
  /// The cells are gone: `Sheet1!#REF!`. The range then holds, word for word, what the file left
  /// in place of the rows and column words, which means nothing; zero in one made in the host.
  bool deleted = false;
  i32 book = kThisBook;
  /// None for the formula's own sheet.
  std::optional<SheetSpan> sheets{};
  /// Its relative parts are places even in a formula whose relative parts are offsets, as a file
  /// may have it in a shared formula, a conditional format, a validation or a sparkline. It moves
  /// with no cell.
  bool keepsPlaces = false;
  bool operator==(const RefToken&) const = default;
};

/// A defined name, or a call of the function that it stands for.
struct NameToken {
  /// In INames for this book, else among the names of the external book.
  i32 index = 0;
  i32 book = kThisBook;
  OperandClass operandClass = OperandClass::None;
  /// Spelt with its book or sheet, as a name of another book always is.
  bool qualified = false;
  bool isCall = false;
  u8 argumentCount = 0;
  bool operator==(const NameToken&) const = default;
};

/// `(A1,B2:C3)` as one operand.
struct UnionToken {
  using Member = std::variant<RefToken, NameToken, ErrorToken>;

  OperandClass operandClass = OperandClass::None;
  std::vector<Member> members;
  bool operator==(const UnionToken&) const = default;
};

enum class TableRows : u8 {
  All = 1,
  Data = 2,
  Headers = 3,
  Totals = 4,
  ThisRow = 5,
  /// No rows are named, which means the data: `Table1[Price]`, `Table1`.
  Unnamed = 6,
  HeadersAndData = 8,
  DataAndTotals = 9,
};

/// A structured reference to a table of this book.
struct TableRefToken {
  u32 tableId = 0;
  TableRows rows = TableRows::Unnamed;
  OperandClass operandClass = OperandClass::None;
  /// Places in the table. None for all columns; a last one only for a span.
  std::optional<u16> firstColumn{};
  std::optional<u16> lastColumn{};
  /// The file's flags, of which a save changes only those that the members above stand for.
  std::optional<u16> flagsAsRead{};
  /// The file's first and last column words, of which a save changes only those of the columns
  /// above; the others mean nothing.
  std::optional<std::array<u16, 2>> columnWordsAsRead{};
  bool operator==(const TableRefToken&) const = default;
};

/// A structured reference to a table of another book, which is known by names alone.
struct ExternalTableRefToken {
  i32 book = 0;
  i32 sheet = kNoSheet;
  TableRows rows = TableRows::Unnamed;
  OperandClass operandClass = OperandClass::None;
  /// How many of the columns named the reference spans, 0 for the whole table, where a file says
  /// so of one whose names list others; none where the reference spans every column named.
  std::optional<u8> columnCount{};
  /// The file's flags, of which a save changes only those that the members stand for.
  std::optional<u16> flagsAsRead{};
  /// What the file kept in the column words, which mean nothing here, since the names say it.
  std::optional<std::array<u16, 2>> columnWordsAsRead{};
  /// The table's, then those of up to two columns. Last, so that a token of any kind takes no
  /// more room than a reference.
  std::vector<WStr> names{};
  bool operator==(const ExternalTableRefToken&) const = default;
};

/// What the part of a formula that ends here gave when the book was last calculated, as the file
/// keeps it so that the part need not be worked out again. It is no operand, and a formula means
/// the same without it.
struct CachedResultToken {
  enum class Kind : u8 {
    Areas,
    /// The part gave an error.
    Error,
    /// The areas were too many to keep.
    TooLarge,
    /// Nothing is kept: the part gives a reference that is worked out whenever the formula is
    /// calculated, as a range between sheets or a union does.
    WorkedOut,
  };

  Kind kind = Kind::Areas;
  OperandClass operandClass = OperandClass::Reference;
  /// The part's references are offsets from the cell where the formula is used.
  bool offsets = false;
  /// The four bytes that the file keeps beside the result; of an error, its code comes first.
  /// None of WorkedOut.
  u32 detail = 0;
  /// Of Areas: as the file gives them.
  std::vector<CellRange> areas{};
  /// Of the spaces that the part begins with, how many the file put in front of this token rather
  /// than behind it.
  u8 spacesBefore = 0;
  bool operator==(const CachedResultToken&) const = default;
};

using Token = std::variant<IntegerToken, NumberToken, BoolToken, StringToken, ErrorToken,
                           MatrixToken, OperatorToken, PunctuationToken, JumpToken, FunctionToken,
                           RefToken, NameToken, UnionToken, TableRefToken, ExternalTableRefToken,
                           SpaceToken, CachedResultToken, VolatileMarkToken, KeptMarkToken>;
using TokenVector = std::vector<Token>;
using TokenSpan = std::span<const Token>;

/// The formula without its volatile mark, which stands first where there is one: what a test of
/// the formula's operands looks at.
inline TokenSpan WithoutVolatileMark(TokenSpan tokens) {
  if (!tokens.empty() && std::holds_alternative<VolatileMarkToken>(tokens.front())) {
    return tokens.subspan(1);
  }
  return tokens;
}

/// Moves the relative parts of a reference, wrapping at the edge of the grid. A deleted one, and
/// one that keeps places, have nothing to move.
constexpr void ShiftReference(RefToken& ref, i32 rows, i32 columns) {
  if (ref.deleted || ref.keepsPlaces) return;
  if (!ref.firstAbsolute.row) ref.range.firstRow = (ref.range.firstRow + rows) & kLastRow;
  if (!ref.lastAbsolute.row) ref.range.lastRow = (ref.range.lastRow + rows) & kLastRow;
  if (!ref.firstAbsolute.column) {
    ref.range.firstColumn = (ref.range.firstColumn + columns) & kLastColumn;
  }
  if (!ref.lastAbsolute.column) {
    ref.range.lastColumn = (ref.range.lastColumn + columns) & kLastColumn;
  }
}

/// Makes a formula what it would be when copied that many rows down and columns to the right.
inline void ShiftReferences(std::span<Token> tokens, i32 rows, i32 columns) {
  for (auto& token : tokens) {
    if (auto* ref = std::get_if<RefToken>(&token)) {
      ShiftReference(*ref, rows, columns);
    } else if (auto* united = std::get_if<UnionToken>(&token)) {
      for (auto& member : united->members) {
        if (auto* part = std::get_if<RefToken>(&member)) ShiftReference(*part, rows, columns);
      }
    }
  }
}
