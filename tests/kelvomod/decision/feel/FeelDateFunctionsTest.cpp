/*
 * Checks today() and now() against a clock source fixed at one local time, which is put back to
 * the system's at the end.
 */
#include "platform/os/Clock.h"
#include "support/FeelEvaluation.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

TEST(FeelClockFunctions, TodayAndNowReadTheInjectedClock) {
  platform::os::ClockSource fixed = platform::os::systemClockSource();
  fixed.toLocalTime = [](std::int64_t, platform::os::LocalTime& t) {
    t = {2100, 2, 28, 18, 0, 0};
    return true;
  };
  platform::os::setClockSource(fixed);
  EXPECT_EQ(test::FeelEvaluation(L"today()").line(), L"2100-02-28");
  EXPECT_EQ(test::FeelEvaluation(L"now()").line(), L"2100-02-28T18:00:00");
  // The year 2100 is no leap year, so 28 February is followed by 1 March.
  EXPECT_EQ(test::FeelEvaluation(L"today() + @\"P1D\"").line(), L"2100-03-01");
  platform::os::setClockSource(platform::os::systemClockSource());
}

}  // namespace
