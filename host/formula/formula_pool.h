#pragma once

#include "sdk/token.h"

namespace host {

/// Holds many formulas in little memory. A formula stays as long as the pool does.
class FormulaPool {
 public:
  using Id = u32;

  /// Throws kLimitExceeded when the pool is full.
  Id Add(TokenSpan tokens);

  /// Replaces the content of `tokens`, whose memory is reused.
  void Read(Id id, TokenVector& tokens) const;

 private:
  void Pack(const Token& token, Bytes& out);

  /// In pieces, so that growing never copies the whole. A formula lies within one.
  std::vector<Bytes> chunks_;
  /// The tokens that own memory and are rare; a chunk has their index.
  TokenVector bulky_;
};

}  // namespace host
