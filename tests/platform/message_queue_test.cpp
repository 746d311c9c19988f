/*
 * Posts key messages to the current queue and checks which waits they end. A wait of zero time
 * only asks whether it would wake.
 */
#include "platform/message_queue.h"

#include <gtest/gtest.h>

namespace test {
namespace {

TEST(MessageQueue, WakesOnlyForNewMessagesOfTheKindsAskedFor) {
  auto& queue = MessageQueue::Current();
  const auto wakes = [&](u32 mask) {
    return queue.Wait({}, Milliseconds(0), mask).cause == WaitResult::Input;
  };

  queue.Post({WM_KEYDOWN});
  EXPECT_FALSE(wakes(QS_POSTMESSAGE | QS_MOUSE));
  EXPECT_FALSE(queue.Peek(kMouseMessages));
  EXPECT_TRUE(wakes(QS_KEY));

  queue.Post({WM_KEYUP});
  EXPECT_EQ(queue.Peek(kKeyMessages)->id, WM_KEYDOWN);
  // The key up is still queued, but the Peek has made it old, and only Take removes it.
  EXPECT_FALSE(wakes(QS_KEY));

  EXPECT_EQ(queue.Take(kKeyMessages)->id, WM_KEYDOWN);
  EXPECT_EQ(queue.Take(kKeyMessages)->id, WM_KEYUP);
  EXPECT_FALSE(queue.Take(kKeyMessages));
}

}  // namespace
}  // namespace test
