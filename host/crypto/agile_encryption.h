// Agile encryption: a random key encrypts the package, and the password encrypts that key.
#pragma once

#include <memory>

#include "host/crypto/decryptor.h"

namespace host {

/// `info` is the encryption information after its version and flags.
std::unique_ptr<Decryptor> MakeAgileDecryptor(ByteView info);

struct AgileEncrypted {
  Bytes info;
  Bytes package;
};

/// With AES-256 and SHA-512, a fresh key and fresh salts.
AgileEncrypted AgileEncrypt(IStream& plain, WStrView password, u32 spinCount);

}  // namespace host
