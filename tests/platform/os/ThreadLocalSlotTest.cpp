/*
 * Checks that a slot holds a separate value for each thread, reads as 0 until set, and refuses
 * values once freed.
 */
#include "platform/os/ThreadLocalSlot.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform::os;

TEST(ThreadLocalSlot, EachThreadSeesItsOwnValue) {
  TlsIndex slot = tlsAlloc();
  ASSERT_NE(slot, 0u);
  EXPECT_EQ(tlsGetValue(slot), 0);
  EXPECT_TRUE(tlsSetValue(slot, 7));
  // Starts at -1 to tell a 0 that was read from a thread that read nothing.
  std::intptr_t seenByOther = -1;
  std::thread other([&] {
    seenByOther = tlsGetValue(slot);
    tlsSetValue(slot, 3);
  });
  other.join();
  EXPECT_EQ(seenByOther, 0);
  EXPECT_EQ(tlsGetValue(slot), 7);
  tlsFree(slot);
}

TEST(ThreadLocalSlot, FreedSlotForgetsValuesAndRejectsUse) {
  TlsIndex slot = tlsAlloc();
  ASSERT_TRUE(tlsSetValue(slot, 42));
  tlsFree(slot);
  EXPECT_FALSE(tlsSetValue(slot, 1));
  // 0 can also be a stored value, so only the result of tlsSetValue reveals a freed slot.
  EXPECT_EQ(tlsGetValue(slot), 0);
  TlsIndex again = tlsAlloc();
  EXPECT_EQ(tlsGetValue(again), 0);
  tlsFree(again);
}

TEST(ThreadLocalSlot, UnknownIndexIsRefused) {
  EXPECT_FALSE(tlsSetValue(0, 1));
  EXPECT_FALSE(tlsSetValue(100000, 1));
  EXPECT_EQ(tlsGetValue(100000), 0);
}
