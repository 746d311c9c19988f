#pragma once

#include <functional>

#include "platform/stream.h"
#include "sdk/host_api.h"

namespace host {

/// One of the ways in which a package can be encrypted, with the parameters of one file.
class Decryptor : public Interface {
 public:
  /// Derives the key; false when the password is wrong.
  virtual bool Unlock(WStrView password) = 0;

  /// After Unlock. `package` is the whole stream of the encrypted package.
  virtual void Decrypt(ByteView package, IStream& target) const = 0;
};

inline constexpr size_t kSegmentSize = 4096;

/// The stream of an encrypted package is its plain size and then segments of whole cipher blocks.
/// Writes what `decrypt` makes of each segment, without the padding of the last.
void DecryptSegments(ByteView package, IStream& target,
                     const std::function<Bytes(ByteView segment, u32 number)>& decrypt);

size_t InWholeBlocks(size_t size);

}  // namespace host
