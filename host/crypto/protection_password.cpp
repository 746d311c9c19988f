#include "host/crypto/protection_password.h"

#include <climits>

#include "host/crypto/primitives.h"

namespace host {
namespace {

constexpr u16 kVerifierKey = 0xCE4B;

// The verifier turns in 15 bits; the 16th stays clear.
constexpr int kVerifierBits = 15;
constexpr u16 kVerifierMask = (1u << kVerifierBits) - 1;

u16 RotateLeft15Bits(u16 value) {
  return ((value >> (kVerifierBits - 1)) & 1) | ((value << 1) & kVerifierMask);
}

// The verifier is made of single bytes: a character's low one, or its high one when that is 0.
u8 ByteOf(char16_t unit) {
  const auto low = static_cast<u8>(unit);
  return low != 0 ? low : static_cast<u8>(unit >> CHAR_BIT);
}

}  // namespace

u16 LegacyVerifierOf(WStrView password) {
  if (password.empty()) return 0;
  u16 verifier = 0;
  for (auto unit = password.rbegin(); unit != password.rend(); ++unit) {
    verifier = RotateLeft15Bits(verifier) ^ ByteOf(*unit);
  }
  return static_cast<u16>(RotateLeft15Bits(verifier) ^ password.size() ^ kVerifierKey);
}

bool MatchesProtectionHash(WStrView password, const IsoProtectionHash& stored) {
  const auto hash = Digest(stored.algorithm)
                        .OfPassword(stored.salt, password, static_cast<u32>(stored.spinCount),
                                    Digest::RoundNumber::After);
  return hash.size() == stored.hash.size() && BeginsWithSecret(hash, stored.hash);
}

}  // namespace host
