/*
 * Reads the fields of standard encryption, tests a password against them and decrypts the package.
 * The constructor only takes in the fields; Unlock derives the key and creates the cipher, so it
 * must run before Decrypt. It sets the cipher for a wrong password too, so its result alone tells
 * whether the key fits.
 */
#include "host/crypto/standard_encryption.h"

#include <optional>

#include "host/crypto/primitives.h"
#include "platform/byte_cursor.h"
#include "platform/mapping.h"
#include "sdk/results.h"

namespace host {
namespace {

constexpr u32 kSpinCount = 50'000;

// The algorithm 0 leaves the choice to the flags, which allow only the shortest AES key.
constexpr auto kKeySizes =
    MakeMapping<u32, size_t>({{0, 16}, {0x660E, 16}, {0x660F, 24}, {0x6610, 32}});

class StandardDecryptor final : public Decryptor {
 public:
  explicit StandardDecryptor(ByteCursor fields) {
    // The header states its own length and gets its own cursor, so whatever it holds after the key
    // size is passed over, and the salt is read from the right place.
    ByteCursor header(fields.Take(fields.U32()));
    header.Skip(2 * sizeof(u32));  // The flags again, and a size that is always 0.
    const auto keySize = kKeySizes.Forward(header.U32());

    salt_ = Copy(fields.Take(fields.U32()));
    verifier_ = Copy(fields.Take(kAesBlockSize));
    verifierHash_ = Copy(fields.Take(InWholeBlocks(fields.U32())));
    if (!keySize) Throw(kUnsupportedEncryption);
    if (header.Overran() || fields.Overran()) Throw(kDamagedEncryption);
    keySize_ = *keySize;
  }

  bool Unlock(WStrView password) override {
    cipher_.emplace(KeyFor(password), Chaining::Ecb);
    // A SHA-1 hash of 20 bytes takes up 32 in AES blocks, so the last 12 decrypted bytes are
    // filler and only the beginning is compared.
    return BeginsWithSecret(cipher_->Decrypt(verifierHash_),
                            sha1_.Of({cipher_->Decrypt(verifier_)}));
  }

  void Decrypt(ByteView package, IStream& target) const override {
    DecryptSegments(package, target,
                    [&](ByteView segment, u32) { return cipher_->Decrypt(segment); });
  }

 private:
  static Bytes Copy(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

  Bytes KeyFor(WStrView password) const {
    constexpr u32 kBlockNumber = 0;
    constexpr size_t kPadSize = 64;
    constexpr u8 kPads[] = {0x36, 0x5C};
    const auto spun = sha1_.OfPassword(salt_, password, kSpinCount, Digest::RoundNumber::Before);
    const auto hash = sha1_.Of({spun, BytesOfValue(kBlockNumber)});

    Bytes key;
    for (const u8 pad : kPads) {
      Bytes block(kPadSize, pad);
      // The 20 bytes of the hash change only the start of the 64-byte block; the rest keeps the
      // pad. Two such blocks hash to 40 bytes, enough to cut a key of 16, 24 or 32 from.
      std::transform(hash.begin(), hash.end(), block.begin(), block.begin(), std::bit_xor<u8>());
      const auto half = sha1_.Of({block});
      key.insert(key.end(), half.begin(), half.end());
    }
    key.resize(keySize_);
    return key;
  }

  Digest sha1_{u"SHA1"};
  size_t keySize_ = 0;
  Bytes salt_;
  Bytes verifier_;
  Bytes verifierHash_;
  std::optional<Aes> cipher_;
};

}  // namespace

std::unique_ptr<Decryptor> MakeStandardDecryptor(ByteView info) {
  return std::make_unique<StandardDecryptor>(ByteCursor(info));
}

}  // namespace host
