#include "platform/injected_cancel.h"

namespace {

std::function<bool()> injectedCancel;

}  // namespace

void InjectCancel(std::function<bool()> cancel) { injectedCancel = std::move(cancel); }

bool InjectedCancel() { return injectedCancel && injectedCancel(); }
