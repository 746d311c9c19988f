/*
 * Wraps libcrypto's digests, HMAC, AES and random generator, and turns their failures into thrown
 * result codes. A Digest fetches its algorithm once and runs its plain hashes through one context,
 * which its const methods change, so two threads must not hash with the same Digest at once. An
 * Aes keeps its key and its fetched cipher; both directions go through Run, which makes a new
 * context for each call.
 */
#include "host/crypto/primitives.h"

#include <climits>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "platform/mapping.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace host {
namespace {

constexpr auto kModeNames = MakeMapping<Chaining, std::string_view>({
    {Chaining::Ecb, "ECB"},
    {Chaining::Cbc, "CBC"},
    {Chaining::Cfb, "CFB8"},
});

void Check(bool succeeded) {
  if (!succeeded) Throw(E_UNEXPECTED);
}

// A key of 16 bytes with Cbc gives "AES-128-CBC". A size that AES lacks still gives a name, which
// the fetch in the constructor of Aes then fails to find, so sizes need no check here.
std::string CipherName(size_t keySize, Chaining chaining) {
  return ("AES-" + std::to_string(keySize * CHAR_BIT) + "-").append(*kModeNames.Forward(chaining));
}

}  // namespace

Bytes RandomBytes(size_t count) {
  Bytes bytes(count);
  Check(RAND_bytes(bytes.data(), static_cast<int>(count)) == 1);
  return bytes;
}

bool BeginsWithSecret(ByteView bytes, ByteView expected) {
  return bytes.size() >= expected.size() &&
         CRYPTO_memcmp(bytes.data(), expected.data(), expected.size()) == 0;
}

Digest::Digest(WStrView algorithm)
    : algorithm_(EVP_MD_fetch(nullptr, ToUtf8(algorithm).c_str(), nullptr), EVP_MD_free),
      context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
  if (!algorithm_ || EVP_MD_get_size(algorithm_.get()) <= 0) Throw(kUnsupportedEncryption);
  if (!context_) Throw(E_OUTOFMEMORY);
}

size_t Digest::Size() const { return EVP_MD_get_size(algorithm_.get()); }

// `hash` must already hold Size() bytes. A piece may be a view of `hash` itself, as in OfPassword,
// because every piece is taken in before the final call writes the result.
void Digest::HashInto(Bytes& hash, std::initializer_list<ByteView> pieces) const {
  Check(EVP_DigestInit_ex(context_.get(), algorithm_.get(), nullptr));
  for (const auto piece : pieces) {
    Check(EVP_DigestUpdate(context_.get(), piece.data(), piece.size()));
  }
  Check(EVP_DigestFinal_ex(context_.get(), hash.data(), nullptr));
}

Bytes Digest::Of(std::initializer_list<ByteView> pieces) const {
  Bytes hash(Size());
  HashInto(hash, pieces);
  return hash;
}

Bytes Digest::Hmac(ByteView key, ByteView message) const {
  Bytes code(Size());
  Check(HMAC(algorithm_.get(), key.data(), static_cast<int>(key.size()), message.data(),
             message.size(), code.data(), nullptr));
  return code;
}

Bytes Digest::OfPassword(ByteView salt, WStrView password, u32 spinCount, RoundNumber place) const {
  if (spinCount > kMaxSpinCount) Throw(kLimitExceeded);
  auto hash = Of({salt, AsBytes(password)});
  // For a spin count of 2 and Before, the steps are h0 = H(salt, password), h1 = H(0, h0) and h2 =
  // H(1, h1), each number being the 4 bytes of a u32 as they lie in memory.
  for (u32 round = 0; round < spinCount; ++round) {
    if (place == RoundNumber::Before) {
      HashInto(hash, {BytesOfValue(round), hash});
    } else {
      HashInto(hash, {hash, BytesOfValue(round)});
    }
  }
  return hash;
}

Aes::Aes(Bytes key, Chaining chaining)
    : key_(std::move(key)),
      cipher_(EVP_CIPHER_fetch(nullptr, CipherName(key_.size(), chaining).c_str(), nullptr),
              EVP_CIPHER_free) {
  if (!cipher_) Throw(kUnsupportedEncryption);
}

Bytes Aes::Encrypt(ByteView plain, ByteView iv) const { return Run(plain, iv, /*encrypt=*/true); }

Bytes Aes::Decrypt(ByteView encrypted, ByteView iv) const {
  return Run(encrypted, iv, /*encrypt=*/false);
}

Bytes Aes::Run(ByteView input, ByteView iv, bool encrypt) const {
  // EVP_CipherUpdate takes its length as an int, hence the upper bound. ECB has an IV length of 0
  // and so accepts the default empty `iv`; CBC needs 16 bytes, and a longer one is read only that
  // far.
  if (input.size() % kAesBlockSize != 0 || input.size() > INT_MAX ||
      std::ssize(iv) < EVP_CIPHER_get_iv_length(cipher_.get())) {
    Throw(kDamagedEncryption);
  }
  const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                           EVP_CIPHER_CTX_free);
  Bytes output(input.size());
  int size = 0;
  // With padding off and whole blocks as input, the update writes all the output, so no final call
  // follows. With padding on, decryption would hold back the last block.
  Check(context &&
        EVP_CipherInit_ex(context.get(), cipher_.get(), nullptr, key_.data(), iv.data(), encrypt) &&
        EVP_CIPHER_CTX_set_padding(context.get(), 0) &&
        EVP_CipherUpdate(context.get(), output.data(), &size, input.data(),
                         static_cast<int>(input.size())));
  return output;
}

}  // namespace host
