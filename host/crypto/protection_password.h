// Checks of the passwords that protect a book without encrypting it.
#pragma once

#include "sdk/protection_hash.h"

namespace host {

/// The 16-bit verifier that older files keep of a password; 0 for an empty one.
u16 LegacyVerifierOf(WStrView password);

/// Throws kUnsupportedEncryption for an unknown algorithm, and kLimitExceeded for an absurd spin
/// count.
bool MatchesProtectionHash(WStrView password, const IsoProtectionHash& stored);

}  // namespace host
