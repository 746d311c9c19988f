#pragma once

#include <variant>

#include "sdk/error_code.h"
#include "sdk/strings.h"

struct TextValue {
  StringId string = 0;
  /// It was entered with a leading apostrophe, so it stays a text whatever it looks like.
  bool quotePrefix = false;
  /// Kept with its cell rather than in the book's table of shared texts.
  bool inCell = false;
  /// Of a text kept with its cell: in the form that can carry runs, as its file had it. A text
  /// with runs is kept in that form whatever this says.
  bool richForm = false;

  bool operator==(const TextValue&) const = default;
};

/// The field of an error that names none. A value is kept with its cell in eight bytes, so an
/// optional would not do.
inline constexpr StringId kNoFieldName = 0xFFFFFFFF;

struct ErrorValue {
  ErrorCode code = ErrorCode::NotAvailable;
  /// The cause of a spill or calculation error, as the file numbers it.
  u8 subCode = 0;
  /// It comes from a cell that the formula refers to.
  bool propagated = false;
  /// Of a field error, the name of the field that is missing, among the book's texts; none for one
  /// that the host made.
  StringId field = kNoFieldName;

  bool operator==(const ErrorValue&) const = default;
};

/// One of the entities of the book's data types.
struct DataTypeValue {
  u32 entity = 0;

  bool operator==(const DataTypeValue&) const = default;
};

/// What a cell holds, or its formula gave last; std::monostate is a blank.
using CellValue = std::variant<std::monostate, double, bool, TextValue, ErrorValue, DataTypeValue>;
