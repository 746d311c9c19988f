// The state of the keys, shared by all threads.
#pragma once

#include "platform/types.h"

enum class VirtualKey : u8 { Escape = 27, Space = 32, F5 = 116 };

bool IsKeyDown(VirtualKey key);

/// Called by whatever stands for the keyboard.
void SetKeyDown(VirtualKey key, bool down);
