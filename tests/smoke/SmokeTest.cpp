// A quick check that the built libraries load and answer.
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/os/MemoryStatus.h"

#include <gtest/gtest.h>

TEST(Smoke, LibrariesLoadAndAnswer) {
  platform::os::MemoryStatus status;
  EXPECT_TRUE(platform::os::queryMemoryStatus(status));
  EXPECT_EQ(kelvo::fromUtf8(kelvo::toUtf8(L"Kelvo")), L"Kelvo");
}
