#pragma once

#include <cstring>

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
  /// A formula's bytes, which go to the chunk in one piece: appending each token's to the chunk
  /// is a call of its own.
  class Gathered {
   public:
    explicit Gathered(Bytes& buffer) : buffer_(buffer) {}

    void Append(ByteView bytes) {
      if (size_ + bytes.size() > buffer_.size()) buffer_.resize(2 * (size_ + bytes.size()));
      std::memcpy(buffer_.data() + size_, bytes.data(), bytes.size());
      size_ += bytes.size();
    }
    ByteView Written() const { return {buffer_.data(), size_}; }

   private:
    Bytes& buffer_;
    size_t size_ = 0;
  };

  void Pack(const Token& token, Gathered& out);

  /// In pieces, so that growing never copies the whole. A formula lies within one.
  std::vector<Bytes> chunks_;
  /// The tokens that own memory and are rare; a chunk has their index.
  TokenVector bulky_;
  /// Kept from formula to formula; most take a few dozen bytes.
  Bytes gathered_ = Bytes(256);
};

}  // namespace host
