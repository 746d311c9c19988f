/*
 * Encrypts and decrypts packages with a package key that is itself stored encrypted under a key
 * made from the password. PasswordCipher handles the verifier and the package key, PackageCipher
 * the segments and the HMAC. On reading, Unlock checks the verifier and builds the PackageCipher
 * that Decrypt needs. On writing, AgileEncrypt makes the verifier, the stored key, the segments
 * and the HMAC in that order, and the descriptor carries salts and encrypted values to the reader.
 */
#include "host/crypto/agile_encryption.h"

#include <array>
#include <optional>

#include "host/crypto/agile_descriptor.h"
#include "sdk/results.h"

namespace host {
namespace {

// Each value that is encrypted has a block key, from which its own key or IV is derived.
using BlockKey = std::array<u8, 8>;
// These keys are fixed by the file format and serve both directions; another value would make
// existing files unreadable.
constexpr BlockKey kVerifierInput{0xFE, 0xA7, 0xD2, 0x76, 0x3B, 0x4B, 0x9E, 0x79};
constexpr BlockKey kVerifierHash{0xD7, 0xAA, 0x0F, 0x6D, 0x30, 0x61, 0x34, 0x4E};
constexpr BlockKey kKeyValue{0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6};
constexpr BlockKey kHmacKey{0x5F, 0xB2, 0xAD, 0x01, 0x0C, 0xB9, 0xE1, 0xF6};
constexpr BlockKey kHmacValue{0xA0, 0x67, 0x7F, 0x02, 0xB2, 0x2C, 0x84, 0x33};

constexpr size_t kNewKeySize = 32;
constexpr size_t kNewSaltSize = 16;

// Cuts or pads to `size`: a 64-byte SHA-512 digest loses its last 32 bytes for a 32-byte key,
// while a 20-byte SHA-1 digest gains 12 filler bytes.
Bytes Fitted(Bytes bytes, size_t size) {
  constexpr u8 kFiller = 0x36;
  bytes.resize(size, kFiller);
  return bytes;
}

/// Encrypts the verifier and the package's key.
class PasswordCipher {
 public:
  PasswordCipher(const AgileDescriptor& descriptor, WStrView password)
      : parameters_(descriptor.password),
        digest_(parameters_.hashAlgorithm),
        iv_(Fitted(parameters_.salt, kAesBlockSize)),
        hash_(digest_.OfPassword(parameters_.salt, password, descriptor.spinCount,
                                 Digest::RoundNumber::Before)) {}

  Bytes Encrypt(ByteView plain, const BlockKey& key) const { return For(key).Encrypt(plain, iv_); }
  Bytes Decrypt(ByteView value, const BlockKey& key) const { return For(key).Decrypt(value, iv_); }
  Bytes HashOf(ByteView verifier) const { return digest_.Of({verifier}); }

 private:
  Aes For(const BlockKey& key) const {
    return {Fitted(digest_.Of({hash_, key}), parameters_.keySize), parameters_.chaining};
  }

  // Refers into the descriptor, which must outlive the cipher. Members are initialised in the
  // order declared here, and `hash_` needs `digest_`.
  const AgileParameters& parameters_;
  Digest digest_;
  Bytes iv_;
  Bytes hash_;
};

/// Encrypts the package's segments and its integrity check.
class PackageCipher {
 public:
  PackageCipher(const AgileParameters& parameters, Bytes key)
      : salt_(parameters.salt),
        digest_(parameters.hashAlgorithm),
        aes_(std::move(key), parameters.chaining) {}

  Bytes Encrypt(ByteView plain, ByteView blockKey) const {
    return aes_.Encrypt(plain, Iv(blockKey));
  }
  Bytes Decrypt(ByteView value, ByteView blockKey) const {
    return aes_.Decrypt(value, Iv(blockKey));
  }
  const Digest& Hash() const { return digest_; }

 private:
  // A segment's number is its block key, so equal segments at different positions get different
  // IVs.
  Bytes Iv(ByteView blockKey) const { return Fitted(digest_.Of({salt_, blockKey}), kAesBlockSize); }

  Bytes salt_;
  Digest digest_;
  Aes aes_;
};

class AgileDecryptor final : public Decryptor {
 public:
  explicit AgileDecryptor(ByteView info) : descriptor_(ParseAgileDescriptor(info)) {}

  bool Unlock(WStrView password) override {
    const PasswordCipher cipher(descriptor_, password);
    // Decryption yields whole blocks, so the verifier is cut to its real length, that of the salt,
    // before it is hashed.
    const auto verifier =
        Fitted(cipher.Decrypt(descriptor_.encryptedVerifierHashInput, kVerifierInput),
               descriptor_.password.salt.size());
    const auto hash = cipher.Decrypt(descriptor_.encryptedVerifierHashValue, kVerifierHash);
    // The decrypted hash may end in padding: the 20 bytes of a SHA-1 digest fill two blocks, or 32
    // bytes. So only its beginning is compared.
    if (!BeginsWithSecret(hash, cipher.HashOf(verifier))) return false;

    auto key = cipher.Decrypt(descriptor_.encryptedKeyValue, kKeyValue);
    cipher_.emplace(descriptor_.package, Fitted(std::move(key), descriptor_.package.keySize));
    return true;
  }

  void Decrypt(ByteView package, IStream& target) const override {
    // Checked over the whole stream before the first write, so a package that fails the check
    // leaves the target untouched.
    if (!IsIntact(package)) Throw(kDamagedEncryption);
    DecryptSegments(package, target, [&](ByteView segment, u32 number) {
      return cipher_->Decrypt(segment, BytesOfValue(number));
    });
  }

 private:
  bool IsIntact(ByteView package) const {
    if (descriptor_.encryptedHmacKey.empty()) return true;
    auto key = cipher_->Decrypt(descriptor_.encryptedHmacKey, kHmacKey);
    key.resize(cipher_->Hash().Size());
    return BeginsWithSecret(cipher_->Decrypt(descriptor_.encryptedHmacValue, kHmacValue),
                            cipher_->Hash().Hmac(key, package));
  }

  AgileDescriptor descriptor_;
  std::optional<PackageCipher> cipher_;
};

AgileParameters NewParameters() {
  return {.hashAlgorithm = u"SHA512", .keySize = kNewKeySize, .salt = RandomBytes(kNewSaltSize)};
}

// The result is an 8-byte size and then the segments: 5000 plain bytes, read as 4096 and 904, give
// 8 + 4096 + 912 = 5016 bytes.
Bytes EncryptSegments(IStream& plain, const PackageCipher& cipher) {
  const u64 size = plain.Size();
  const auto sizeField = BytesOfValue(size);
  Bytes package(sizeField.begin(), sizeField.end());
  package.reserve(package.size() + InWholeBlocks(size));

  ThrowIfFailed(plain.Seek(0));
  for (u32 number = 0; plain.Position() < size; ++number) {
    Bytes segment(kSegmentSize);
    segment.resize(InWholeBlocks(ReadSome(plain, segment)));
    // If nothing is read before the end, the position stays where it is and the loop would never
    // finish.
    if (segment.empty()) Throw(STG_E_READFAULT);
    const auto encrypted = cipher.Encrypt(segment, BytesOfValue(number));
    package.insert(package.end(), encrypted.begin(), encrypted.end());
  }
  return package;
}

}  // namespace

std::unique_ptr<Decryptor> MakeAgileDecryptor(ByteView info) {
  return std::make_unique<AgileDecryptor>(info);
}

AgileEncrypted AgileEncrypt(IStream& plain, WStrView password, u32 spinCount) {
  AgileDescriptor descriptor{
      .package = NewParameters(), .password = NewParameters(), .spinCount = spinCount};
  const auto key = RandomBytes(kNewKeySize);

  const PasswordCipher lock(descriptor, password);
  // As long as the password's salt, because Unlock cuts the decrypted verifier to that length.
  const auto verifier = RandomBytes(kNewSaltSize);
  descriptor.encryptedVerifierHashInput = lock.Encrypt(verifier, kVerifierInput);
  descriptor.encryptedVerifierHashValue = lock.Encrypt(lock.HashOf(verifier), kVerifierHash);
  descriptor.encryptedKeyValue = lock.Encrypt(key, kKeyValue);

  const PackageCipher cipher(descriptor.package, key);
  auto package = EncryptSegments(plain, cipher);
  // The HMAC covers the encrypted stream with its size field, so it can only follow
  // EncryptSegments.
  const auto hmacKey = RandomBytes(cipher.Hash().Size());
  descriptor.encryptedHmacKey = cipher.Encrypt(hmacKey, kHmacKey);
  descriptor.encryptedHmacValue = cipher.Encrypt(cipher.Hash().Hmac(hmacKey, package), kHmacValue);
  return {ToXml(descriptor), std::move(package)};
}

}  // namespace host
