/*
 * Drives a memory guard with scripted readings to check how often it reads memory and when it
 * tells its caller to stop. The fixture resets the read counter before a test but not the
 * readings, so a test must set those it relies on.
 */
#include "kelvomod/functions/date/MemoryGuard.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

// The readings a fake memory source gives, in turn, and how often it was
// read.
MemoryReading guardReadings[4];
int guardReadCount = 0;

// The index wraps after four readings, so a fifth read would see the first one again.
MemoryReading fakeMemory(bool /*virtualMemory*/) { return guardReadings[guardReadCount++ % 4]; }

class MemoryGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { guardReadCount = 0; }
  bool checkPeriod(MemoryGuard& guard) {
    bool last = true;
    // One full period brings exactly one reading, on its last call, so the last result is the one
    // that reflects it.
    for (int i = 0; i < kMemoryCheckPeriod; ++i) last = guard.check(kMemoryCheckPeriod);
    return last;
  }
};

}  // namespace

TEST_F(MemoryGuardTest, ReadsOnlyEveryThousandthCall) {
  guardReadings[0] = {3000000, 0.5};
  MemoryGuard guard(fakeMemory);
  for (int i = 0; i < 999; ++i) ASSERT_TRUE(guard.check(1000));
  EXPECT_EQ(guardReadCount, 0);
  EXPECT_TRUE(guard.check(1000));
  EXPECT_EQ(guardReadCount, 1);
  EXPECT_EQ(guard.lastReadingKiB, 3000000);
}

TEST_F(MemoryGuardTest, ASharpDropOrLittleLeftStopsTheCompilers) {
  guardReadings[0] = {3000000, 0.5};
  guardReadings[1] = {1900000, 0.5};
  guardReadings[2] = {2100000, 0.5};
  guardReadings[3] = {2100000, 0.09};
  MemoryGuard guard(fakeMemory);
  EXPECT_TRUE(checkPeriod(guard));
  EXPECT_FALSE(checkPeriod(guard));  // below two thirds of 3,000,000
  // A refused reading does not replace the stored one. The next, 2,100,000, is therefore still
  // measured against 3,000,000 and passes, being above 2,000,000.
  EXPECT_EQ(guard.lastReadingKiB, 3000000);
  EXPECT_TRUE(checkPeriod(guard));
  EXPECT_EQ(guard.lastReadingKiB, 2100000);
  EXPECT_FALSE(checkPeriod(guard));  // a tenth of the total is not left
}

TEST_F(MemoryGuardTest, ResetAndPages) {
  MemoryGuard guard(fakeMemory);
  guard.reset();
  EXPECT_EQ(guard.bookkeeping, (std::array<std::int32_t, 12>{0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1}));
  // The size is counted in 4 KiB pages with one page added: 4095 bytes give 4, and 4096 give 8.
  EXPECT_EQ(bytesToKiB(0), 4);
  EXPECT_EQ(bytesToKiB(4096), 8);
  EXPECT_EQ(bytesToKiB(4095), 4);
  // Starts outside the valid range, so the checks below fail unless the call writes it.
  double fraction = -1;
  EXPECT_GT(availableMemoryKiB(true, fraction), 4);
  EXPECT_GT(fraction, 0);
  EXPECT_LE(fraction, 1);
}
