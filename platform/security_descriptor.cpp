/*
 * Converts a descriptor to hexadecimal and back, and passes nothing through that fails the same
 * check in either direction. The check reads the header in order and follows its four offsets,
 * testing each item where it starts.
 */
#include "platform/security_descriptor.h"

#include <QByteArray>

#include "platform/bits.h"
#include "platform/byte_cursor.h"
#include "platform/text.h"

namespace {

constexpr u8 kRevision = 1;
constexpr Flag kSelfRelative{15};

// Two bytes, the authority and four bytes for each sub-authority: a count of 2 needs 2 + 6 + 8 =
// 16.
bool HoldsSid(ByteCursor sid) {
  constexpr size_t kAuthoritySize = 6;
  const auto revision = sid.U8();
  const auto subAuthorities = sid.U8();
  sid.Skip(kAuthoritySize + subAuthorities * sizeof(u32));
  return revision == kRevision && !sid.Overran();
}

bool HoldsAcl(ByteCursor acl) {
  constexpr size_t kHeaderSize = 8;
  // Taken before the cursor moves, because the list's size counts its own header.
  const auto available = acl.Left();
  acl.Skip(sizeof(u16));  // revision
  const auto size = acl.U16();
  return size >= kHeaderSize && size <= available;
}

bool IsValidSecurityDescriptor(ByteView descriptor) {
  ByteCursor header(descriptor);
  const auto revision = header.U8();
  header.Skip(sizeof(u8));  // reserved
  if (revision != kRevision || !kSelfRelative.In(header.U16())) return false;

  // The owner, the group, the audit list and the access list; an offset of 0 leaves one out.
  for (const auto holdsItem : {HoldsSid, HoldsSid, HoldsAcl, HoldsAcl}) {
    // Offsets count from the descriptor's start, so each item gets a fresh cursor.
    const auto offset = header.U32();
    ByteCursor item(descriptor);
    item.Skip(offset);
    if (offset != 0 && !holdsItem(item)) return false;
  }
  return !header.Overran();
}

}  // namespace

WStr SecurityDescriptorToText(ByteView descriptor) {
  if (!IsValidSecurityDescriptor(descriptor)) return {};
  const auto bytes = QByteArray::fromStdString(std::string(AsChars(descriptor)));
  return FromUtf8(bytes.toHex().toStdString());
}

Bytes SecurityDescriptorFromText(WStrView text) {
  const auto bytes = QByteArray::fromHex(QByteArray::fromStdString(ToUtf8(text)));
  Bytes descriptor(bytes.begin(), bytes.end());
  return IsValidSecurityDescriptor(descriptor) ? descriptor : Bytes();
}
