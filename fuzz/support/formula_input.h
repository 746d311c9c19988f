// An input of the formula fuzzer. It has no length of the tokens for a mutation to put out of step.
#pragma once

#include "platform/byte_cursor.h"
#include "tests/support/records.h"

namespace fuzz {

struct FormulaInput {
  static FormulaInput Parse(ByteView input) {
    ByteCursor fields(input);
    const auto use = fields.U8();
    const auto extraSize = fields.U8();
    const auto rest = fields.Rest();
    const auto extra = rest.last(std::min<size_t>(extraSize, rest.size()));
    return {use, rest.first(rest.size() - extra.size()), extra};
  }

  Bytes Serialize() const {
    return test::Record().U8(use).U8(extra.size()).Raw(tokens).Raw(extra).body;
  }

  /// Chooses what the formula is read and written for.
  u8 use = 0;
  ByteView tokens;
  ByteView extra;
};

}  // namespace fuzz
