/*
 * Keeps one atomic count, shared by the whole process, of live counted objects.
 */
#include "platform/com.h"

namespace {

std::atomic<i32> liveObjects;

}  // namespace

i32 ModuleLockInc() { return ++liveObjects; }

i32 ModuleLockDec() { return --liveObjects; }

i32 ModuleLockCount() { return liveObjects; }
