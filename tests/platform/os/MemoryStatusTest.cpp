/*
 * Queries the memory figures once and checks them against each other, since the actual amounts
 * differ from machine to machine.
 */
#include "platform/os/MemoryStatus.h"

#include <gtest/gtest.h>

using namespace platform::os;

TEST(MemoryStatus, ReportsConsistentFigures) {
  MemoryStatus status;
  ASSERT_TRUE(queryMemoryStatus(status));
  EXPECT_GT(status.totalPhysical, 0u);
  EXPECT_GT(status.availablePhysical, 0u);
  EXPECT_LE(status.availablePhysical, status.totalPhysical);
  EXPECT_EQ(status.availableVirtual, status.availablePhysical);
  EXPECT_LE(status.memoryLoad, 100u);
}
