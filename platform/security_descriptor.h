// Self-relative security descriptors. There are no accounts here to name, so the text form is not
// SDDL but the descriptor's bytes in hexadecimal, which loses nothing.
#pragma once

#include "platform/types.h"

/// Whether the header is sound, and the owner, the group and both lists lie within the bytes.
bool IsValidSecurityDescriptor(ByteView descriptor);

/// Each gives an empty result for what is not a valid descriptor.
WStr SecurityDescriptorToText(ByteView descriptor);
Bytes SecurityDescriptorFromText(WStrView text);
