/*
 * Keeps one atomic flag for every u8 value, so that no key can index beyond the array.
 */
#include "platform/keyboard.h"

#include <array>
#include <atomic>
#include <limits>

namespace {

std::array<std::atomic<bool>, std::numeric_limits<u8>::max() + 1> keys;

}  // namespace

bool IsKeyDown(VirtualKey key) { return keys[static_cast<u8>(key)]; }

void SetKeyDown(VirtualKey key, bool down) { keys[static_cast<u8>(key)] = down; }
