// Self-relative security descriptors. There are no accounts here to name, so the text form is not
// SDDL but the descriptor's bytes in hexadecimal, which loses nothing.
#pragma once

#include "platform/types.h"

/// Each gives an empty result for what is not a valid descriptor: one whose header is unsound, or
/// whose owner, group or lists lie beyond its bytes.
WStr SecurityDescriptorToText(ByteView descriptor);
Bytes SecurityDescriptorFromText(WStrView text);
