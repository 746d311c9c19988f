// The values and formulas of a pivot cache.
#pragma once

#include "sdk/token.h"

struct PackedDate {
  u32 year = 0;
  u32 month : 4 = 0;
  u32 day : 5 = 0;
  u32 hour : 5 = 0;
  u32 minute : 6 = 0;
  u32 second : 6 = 0;

  bool operator==(const PackedDate&) const = default;
};

/// std::monostate is a blank.
using PivotValue = std::variant<std::monostate, double, bool, ErrorCode, WStr, PackedDate>;

/// What the values of a field are like.
struct PivotValueTypes {
  /// Texts, blanks, truth values or errors.
  bool hasTextLike = true;
  bool hasNonDates = true;
  bool hasDates = false;

  /// Texts, truth values or errors.
  bool hasText = true;
  bool hasLongText = false;
  bool hasBlanks = false;
  bool hasNumbers = false;
  bool numbersAreIntegers = false;

  /// More than one type, blanks apart.
  bool mixed = false;
};

/// An operand of a pivot formula: a whole field, or one of its items.
struct PivotReferenceToken {
  u32 field = 0;
  std::optional<i32> item{};

  /// The item is the place that the table shows it at, instead of its index in the cache.
  bool byPosition = false;

  /// That place counts from the item being calculated.
  bool relative = false;

  /// The word that the file keeps beside the field of the name that stands for this reference;
  /// empty for a reference that the host made.
  std::optional<u16> nameWordAsRead{};

  bool operator==(const PivotReferenceToken&) const = default;
};

using PivotToken = std::variant<NumberToken, BoolToken, StringToken, ErrorToken, OperatorToken,
                                PunctuationToken, FunctionToken, PivotReferenceToken, IntegerToken,
                                SpaceToken, VolatileMarkToken, KeptMarkToken>;

/// In reverse Polish order.
using PivotFormula = std::vector<PivotToken>;
