// The XML that describes how a package was encrypted in the agile way.
#pragma once

#include "host/crypto/primitives.h"

namespace host {

/// The cipher is always AES.
struct AgileParameters {
  WStr hashAlgorithm;
  size_t keySize = 0;
  Chaining chaining = Chaining::Cbc;
  Bytes salt;
};

struct AgileDescriptor {
  AgileParameters package;

  /// Both are empty in a file without an integrity check.
  Bytes encryptedHmacKey;
  Bytes encryptedHmacValue;

  AgileParameters password;
  u32 spinCount = 0;
  Bytes encryptedVerifierHashInput;
  Bytes encryptedVerifierHashValue;
  Bytes encryptedKeyValue;
};

/// Throws kUnsupportedEncryption for another cipher, or a file that no password opens.
AgileDescriptor ParseAgileDescriptor(ByteView xml);

Bytes ToXml(const AgileDescriptor& descriptor);

}  // namespace host
