#pragma once

#include "platform/types.h"

enum MessageId : u32 {
  WM_NCMOUSEMOVE = 0xA0,
  WM_NCLBUTTONDOWN = 0xA1,
  WM_NCRBUTTONDOWN = 0xA4,
  WM_NCMBUTTONDOWN = 0xA7,
  WM_NCXBUTTONDBLCLK = 0xAD,

  WM_KEYDOWN = 0x100,
  WM_KEYUP = 0x101,
  WM_SYSKEYDOWN = 0x104,
  WM_KEYLAST = 0x109,

  WM_MOUSEMOVE = 0x200,
  WM_LBUTTONDOWN = 0x201,
  WM_LBUTTONUP = 0x202,
  WM_RBUTTONDOWN = 0x204,
  WM_RBUTTONUP = 0x205,
  WM_MBUTTONDOWN = 0x207,
  WM_MBUTTONUP = 0x208,
  WM_MOUSEWHEEL = 0x20A,
  WM_XBUTTONUP = 0x20C,
  WM_XBUTTONDBLCLK = 0x20D,

  WM_NCPOINTERUPDATE = 0x241,
  WM_NCPOINTERDOWN = 0x242,
  WM_NCPOINTERUP = 0x243,
  WM_POINTERUPDATE = 0x245,
  WM_POINTERDOWN = 0x246,
  WM_POINTERUP = 0x247,
  WM_POINTERLAST = 0x253,
};

/// Both ends are included.
struct MessageRange {
  constexpr MessageRange(u32 id) : first(id), last(id) {}
  constexpr MessageRange(u32 first, u32 last) : first(first), last(last) {}

  constexpr bool Contains(u32 id) const { return first <= id && id <= last; }

  u32 first;
  u32 last;
};

inline constexpr MessageRange kKeyMessages{WM_KEYDOWN, WM_KEYLAST};
inline constexpr MessageRange kMouseMessages{WM_MOUSEMOVE, WM_XBUTTONDBLCLK};
inline constexpr MessageRange kFrameMouseMessages{WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK};
inline constexpr MessageRange kPointerMessages{WM_NCPOINTERUPDATE, WM_POINTERLAST};

/// The kinds of message that can end a wait; a message that is no input counts as posted.
enum WakeMask : u32 { QS_KEY = 1, QS_MOUSE = 6, QS_POSTMESSAGE = 8 };

struct Message;

class Window {
 public:
  virtual void OnMessage(const Message& message) = 0;

 protected:
  ~Window() = default;
};

struct Message {
  u32 id = 0;

  /// Of a key message, the VirtualKey.
  u64 wParam = 0;
  Window* window = nullptr;
};

inline void DispatchMessage(const Message& message) {
  if (message.window) message.window->OnMessage(message);
}
