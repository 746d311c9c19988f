// What a waiting thread does with the user's input, in each wait mode.
#include <algorithm>
#include <array>

#include "platform/keyboard.h"
#include "platform/threadlite/event_waiter.h"

namespace ThreadLiteLib {
namespace {

constexpr u32 kClicksThatCancel = 5;
constexpr std::array<u32, 4> kButtonReleases{WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP,
                                             WM_XBUTTONUP};

// Wheel and extra buttons are harmless to a window that is busy.
constexpr MessageRange kWheelMessages{WM_MOUSEWHEEL, WM_XBUTTONDBLCLK};

/// Messages that are left for their window, in the order in which they are looked for.
struct WatchedMessage {
  u32 id;
  bool cancels;
};

constexpr WatchedMessage kWatchedMessages[] = {
    {WM_LBUTTONDOWN, true},   {WM_RBUTTONDOWN, true},    {WM_MBUTTONDOWN, true},
    {WM_NCLBUTTONDOWN, true}, {WM_NCRBUTTONDOWN, true},  {WM_NCMBUTTONDOWN, true},
    {WM_KEYDOWN, true},       {WM_SYSKEYDOWN, false},    {WM_POINTERDOWN, false},
    {WM_POINTERUP, false},    {WM_NCPOINTERDOWN, false}, {WM_NCPOINTERUP, false},
    {kCancelMessage, true},
};

bool IsKey(const Message& message, u32 id, VirtualKey key) {
  return message.id == id && message.wParam == static_cast<u64>(key);
}

bool AsksToCancel(const Message& message, VirtualKey key, bool alsoOnRelease) {
  return message.id == kCancelMessage || IsKey(message, WM_KEYDOWN, key) ||
         (alsoOnRelease && IsKey(message, WM_KEYUP, key));
}

}  // namespace

void InterruptibleEventWaiter::PumpInput(WaitMode mode) {
  if (AllFinished()) return;
  switch (mode) {
    case WaitMode::SwallowInput: SwallowInput(); break;
    case WaitMode::EscapeCancels: PumpWithEscCancel(); break;
    case WaitMode::AnyInputCancels: PumpByTable(); break;
    case WaitMode::ClicksCancel: PumpWithClickCancel(); break;
  }
  Take({kWakeMessage});
}

void InterruptibleEventWaiter::SwallowInput() {
  while (Take({kMouseMessages, kKeyMessages, kPointerMessages})) continue;
}

void InterruptibleEventWaiter::PumpWithEscCancel() {
  while (const auto message = Take({kMouseMessages, kPointerMessages})) DispatchIfAllowed(*message);
  while (!interrupted_) {
    const auto message = Take({kKeyMessages, kCancelMessage});
    if (!message) break;
    // A window that takes input may have used the press of the key for itself.
    const bool onRelease = !delegate_->IsInputAllowed();
    if (AsksToCancel(*message, VirtualKey::Escape, onRelease) && AskCancel()) break;
    // Alt+Space would open the window's menu, and with it a message loop of its own.
    if (!IsKey(*message, WM_SYSKEYDOWN, VirtualKey::Space)) DispatchIfAllowed(*message);
  }
}

void InterruptibleEventWaiter::PumpByTable() {
  while (const auto message = Take({WM_MOUSEMOVE, kWheelMessages, WM_NCMOUSEMOVE, WM_POINTERUPDATE,
                                    WM_NCPOINTERUPDATE})) {
    if (kWheelMessages.Contains(message->id)) DispatchMessage(*message);
  }
  if (interrupted_) return;
  const auto waiting = std::ranges::find_if(kWatchedMessages, [this](WatchedMessage watched) {
    return input_.Peek(watched.id).has_value();
  });
  if (waiting != std::end(kWatchedMessages) && waiting->cancels) AskCancel();
}

void InterruptibleEventWaiter::PumpWithClickCancel() {
  while (const auto message = Take({kMouseMessages, kPointerMessages})) {
    const bool click = std::ranges::count(kButtonReleases, message->id) > 0;
    if (!click || interrupted_ || !delegate_->CanCancel()) continue;
    if (++clicks_ >= kClicksThatCancel) AskCancel();
  }
  while (!interrupted_) {
    const auto message = Take({kKeyMessages, kCancelMessage});
    if (!message) break;
    if (AsksToCancel(*message, VirtualKey::F5, true)) AskCancel();
  }
}

void InterruptibleEventWaiter::DispatchIfAllowed(const Message& message) {
  if (!delegate_->IsInputAllowed()) return;
  DispatchMessage(message);
  delegate_->OnInputDispatched(true);
}

bool InterruptibleEventWaiter::AskCancel() {
  if (!delegate_->CanCancel()) return false;
  delegate_->Cancel();
  interrupted_ = true;
  return true;
}

std::optional<Message> InterruptibleEventWaiter::Take(std::initializer_list<MessageRange> ranges) {
  for (const auto range : ranges) {
    const auto message = input_.Take(range);
    if (!message) continue;
    for (auto& entry : deferred_) {
      if (entry.used) continue;
      entry.used = message->id == entry.voidId || message->id == entry.keepId;
      if (entry.used && message->id != entry.voidId) entry.kept = message;
    }
    return message;
  }
  return std::nullopt;
}

}  // namespace ThreadLiteLib
