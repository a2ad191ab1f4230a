// The formula compiler checks the context's memory guard before each
// formula and stops with error 2 when the guard finds memory short.
#include "kelvomod/functions/date/MemoryGuard.h"
#include "kelvomod/runtime/Context.h"
#include "CompilerFixture.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

// Stand in for the system's memory reading, so that the outcome does not depend on the machine.
MemoryReading shortOfMemory(bool /*virtualMemory*/) { return {1000, 0.05}; }
MemoryReading plentyOfMemory(bool /*virtualMemory*/) { return {8000000, 0.5}; }

}  // namespace

TEST(CompilerMemoryGuardTest, TheThousandthFormulaReadsTheMemoryAndStopsWhenItIsShort) {
  test::CompilerFixture f;
  ASSERT_TRUE(f.context.memoryGuard);
  f.context.memoryGuard = std::make_unique<MemoryGuard>(shortOfMemory);
  // The first formula brings the counter to one below the period and compiles without a reading;
  // the second reaches the period, and the short reading stops it before any code is made.
  f.context.memoryGuard->callCounter = kMemoryCheckPeriod - 2;
  Symbol& first = f.statement(L"=1+2", L"first");
  EXPECT_TRUE(f.compile(first));
  Symbol& second = f.statement(L"=1+2", L"second");
  EXPECT_FALSE(f.compile(second));
  EXPECT_EQ(f.context.errorCode, kErrorNotEnoughMemory);
  EXPECT_FALSE(second.definition->code);
}

TEST(CompilerMemoryGuardTest, EnoughMemoryLetsEveryFormulaCompile) {
  test::CompilerFixture f;
  f.context.memoryGuard = std::make_unique<MemoryGuard>(plentyOfMemory);
  // One formula more than the period makes sure that a reading falls within the loop.
  for (int i = 0; i < kMemoryCheckPeriod + 1; ++i)
    ASSERT_TRUE(f.compile(f.statement(L"=1+2", L"s" + std::to_wstring(i))));
  // Shows that the guard did read the memory and did not merely let everything pass.
  EXPECT_EQ(f.context.memoryGuard->lastReadingKiB, 8000000);
}
