// Hashes and ciphers, over libcrypto.
#pragma once

#include <initializer_list>
#include <memory>

#include <openssl/types.h>

#include "platform/types.h"

namespace host {

inline constexpr size_t kAesBlockSize = 16;

/// The most rounds that the format allows for hashing a password.
inline constexpr u32 kMaxSpinCount = 10'000'000;

template <class T>
ByteView BytesOfValue(const T& value) {
  return {reinterpret_cast<const u8*>(&value), sizeof value};
}

Bytes RandomBytes(size_t count);

class Digest {
 public:
  /// A name such as "SHA512" or "SHA-1". Throws kUnsupportedEncryption for an unknown one.
  explicit Digest(WStrView algorithm);

  size_t Size() const;

  /// The hash of the pieces, joined.
  Bytes Of(std::initializer_list<ByteView> pieces) const;

  Bytes Hmac(ByteView key, ByteView message) const;

  /// Where the number of each round stands: before the last hash for encryption, after it for
  /// protection.
  enum class RoundNumber { Before, After };

  /// The hash of salt and password, hashed again `spinCount` times. Throws kLimitExceeded for more
  /// than kMaxSpinCount.
  Bytes OfPassword(ByteView salt, WStrView password, u32 spinCount, RoundNumber place) const;

 private:
  void HashInto(Bytes& hash, std::initializer_list<ByteView> pieces) const;

  std::unique_ptr<EVP_MD, void (*)(EVP_MD*)> algorithm_;
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context_;
};

enum class Chaining { Ecb, Cbc, Cfb };

/// AES without padding: the input is whole blocks, or kDamagedEncryption is thrown.
class Aes {
 public:
  /// Throws kUnsupportedEncryption for a key of a size that AES does not have.
  Aes(Bytes key, Chaining chaining);

  Bytes Encrypt(ByteView plain, ByteView iv = {}) const;
  Bytes Decrypt(ByteView encrypted, ByteView iv = {}) const;

 private:
  Bytes Run(ByteView input, ByteView iv, bool encrypt) const;

  Bytes key_;
  std::unique_ptr<EVP_CIPHER, void (*)(EVP_CIPHER*)> cipher_;
};

/// Whether `bytes` begins with `expected`, in a time that does not tell where they differ.
bool BeginsWithSecret(ByteView bytes, ByteView expected);

}  // namespace host
