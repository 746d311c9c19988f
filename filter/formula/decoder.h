#pragma once

#include <memory>

#include "filter/core/biff12/field_cursor.h"
#include "sdk/token.h"

class IReferenceBinder;

namespace xlsb {

class KRepeatedFormulas;
class KTokenPass;
class KXlsbImportContext;

/// Where a formula that is read comes from.
enum class FormulaSource : u32 {
  /// Also a table column's formula and a connection's parameter.
  Cell = 1,
  Array = 2,
  Name = 4,
  Shared = 8,
  Validation = 16,
  ConditionalFormat = 32,
  Revision = 64,
  Sparkline = 128,
};

enum class DecodeFailure : u32 {
  None = 0,
  LookupFailed = 1,
  WrongArgumentCount = 2,
  /// An unknown token, a cut formula, bad extra data, or operands that do not add up.
  Malformed = 3,
  NameNotFound = 5,
  UnknownFunction = 6,
};

struct DecodedFormula {
  /// Empty after a failure, for an empty formula, and for a member of a shared or array formula.
  TokenVector tokens;
  /// Of such a member: the cell that has the formula.
  std::optional<CellAddress> anchor;
  DecodeFailure failure = DecodeFailure::None;
  /// It carries the mark of a formula that is worked out at every change. Its own volatile
  /// functions set that mark anyway; files also have it where the tokens do not tell, as in a
  /// formula that names a volatile name.
  bool markedVolatile = false;

  explicit operator bool() const { return failure == DecodeFailure::None; }
};

/// Turns parsed formulas into the host's tokens. Keep one for many formulas: it reuses its buffers.
///
///   if (const auto& formula = decoder.DecodeParsedFormula(fields, sheet, FormulaSource::Cell)) ...
class KXlsbFormulaDecoder {
 public:
  explicit KXlsbFormulaDecoder(KXlsbImportContext& context);

  /// For the formulas of a revision log, whose books, sheets and names `binder` resolves.
  KXlsbFormulaDecoder(KXlsbImportContext& context, IReferenceBinder& binder);
  ~KXlsbFormulaDecoder();

  /// Reads cce, rgce, cb, rgcb, and leaves `fields` behind them even when the formula fails.
  /// `sheet` holds the formula, or is kNoSheet. The result is the caller's to change or move from
  /// until the next call.
  DecodedFormula& DecodeParsedFormula(FieldCursor& fields, i32 sheet, FormulaSource source);

  /// The same for the layout of future records: cce, cb, rgce, rgcb.
  DecodedFormula& DecodeFrtParsedFormula(FieldCursor& fields, i32 sheet, FormulaSource source);

  /// The formula of a cell of `sheet`, whose formulas repeat one another: the result is the
  /// caller's to read until the next call.
  const DecodedFormula& DecodeCellFormula(FieldCursor& fields, i32 sheet);

 private:
  std::unique_ptr<KTokenPass> pass_;
  /// Made at the first cell's formula.
  std::unique_ptr<KRepeatedFormulas> repeats_;
};

}  // namespace xlsb
