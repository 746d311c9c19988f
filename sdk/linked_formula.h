#pragma once

#include "sdk/rare_optional.h"
#include "sdk/token.h"

namespace drawing {

/// What a drawing refers to in the book: cells, a name or a macro. The token follows a sheet that
/// is renamed and a linked book that is renumbered; a text that does not parse stays as it is.
struct LinkedFormula {
  /// Without a leading '='. It counts only when there is no token.
  WStr text;
  RareOptional<Token> token;

  bool Empty() const { return text.empty() && !token; }
  bool operator==(const LinkedFormula&) const = default;
};

}  // namespace drawing
