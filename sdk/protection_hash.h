#pragma once

#include "platform/types.h"

/// A password as a file keeps it: salted and hashed many times over. The filter only carries it.
struct IsoProtectionHash {
  /// Such as "SHA-512". Any name is kept, also one that the host cannot compute.
  WStr algorithm;
  i32 spinCount = -1;
  Bytes hash;
  Bytes salt;

  /// False for the empty value, which stands for no hashed password.
  bool IsUsable() const {
    return !algorithm.empty() && spinCount >= 0 && !hash.empty() && !salt.empty();
  }

  friend bool operator==(const IsoProtectionHash&, const IsoProtectionHash&) = default;
};
