/*
 * Rounds sizes up to whole cipher blocks and turns an encrypted package stream back into plain
 * bytes, segment by segment.
 */
#include "host/crypto/decryptor.h"

#include "host/crypto/primitives.h"
#include "platform/byte_cursor.h"
#include "sdk/results.h"

namespace host {

size_t InWholeBlocks(size_t size) {
  return (size + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize;
}

void DecryptSegments(ByteView package, IStream& target,
                     const std::function<Bytes(ByteView segment, u32 number)>& decrypt) {
  ByteCursor fields(package);
  auto left = fields.U64();
  for (u32 number = 0; left > 0; ++number) {
    const auto size = std::min<u64>(left, kSegmentSize);
    const auto segment = fields.Take(InWholeBlocks(size));
    // Leaving before decryption keeps a cut-off segment from being written; the check after the
    // loop then throws.
    if (fields.Overran()) break;
    const auto plain = decrypt(segment, number);
    WriteAll(target, ByteView(plain).first(size));
    left -= size;
  }
  if (fields.Overran()) Throw(kDamagedEncryption);
}

}  // namespace host
