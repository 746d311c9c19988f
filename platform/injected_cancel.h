// For tests: a cancel at a chosen poll of a request.
#pragma once

#include <functional>

/// `cancel` is asked at each poll for a cancel, on any thread, and asks for one when it answers
/// true. An empty function ends this. Not to be called during a request.
void InjectCancel(std::function<bool()> cancel);

/// What the injected function answers; false without one.
bool InjectedCancel();
