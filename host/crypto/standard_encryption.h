// Standard encryption: AES without chaining, under a key derived with SHA-1.
#pragma once

#include <memory>

#include "host/crypto/decryptor.h"

namespace host {

/// `info` is the encryption information after its version and flags.
std::unique_ptr<Decryptor> MakeStandardDecryptor(ByteView info);

}  // namespace host
