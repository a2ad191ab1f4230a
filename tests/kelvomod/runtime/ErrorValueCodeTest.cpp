/*
 * Checks conversions between two 32-bit numberings of error values, from failure statuses, and to
 * and from the double in which an error is stored. Numbers that are not known errors pass through
 * the integer conversions unchanged, while doubles that cannot fit in 32 bits read as zero.
 */
#include "kelvomod/runtime/ErrorValueCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace kelvo;

namespace {

// Keeps the bit pattern and changes only the sign reading: 0xE004000F becomes -536608753.
std::int32_t s32(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

// The ten known errors with their worksheet numbers, copied from the table.
const struct {
  // The first seven pairs keep a constant distance between their low parts, such as 0x24 and
  // 0x7F4, but the last three break it, so one offset cannot replace the table.
  ErrorValueCode code;
  std::uint32_t worksheet;
} kKnownErrors[] = {
    {0xE0040000, 0x800A07D0}, {0xE0040007, 0x800A07D7}, {0xE004000F, 0x800A07DF},
    {0xE0040017, 0x800A07E7}, {0xE004001D, 0x800A07ED}, {0xE0040024, 0x800A07F4},
    {0xE004002A, 0x800A07FA}, {0xE0040032, 0x800A07FD}, {0xE0040033, 0x800A0801},
    {0xE0040034, 0x800A0802},
};

}  // namespace

TEST(ErrorValueCode, ConvertsTheKnownErrorsBothWays) {
  for (const auto& e : kKnownErrors) {
    EXPECT_EQ(fromWorksheetErrorValue(s32(e.worksheet)), s32(e.code));
    EXPECT_EQ(toWorksheetErrorValue(s32(e.code)), s32(e.worksheet));
  }
}

TEST(ErrorValueCode, LeavesOtherNumbersUnchanged) {
  // The last three values lie right beside known errors, so a range test in place of an exact
  // match would fail.
  for (std::int32_t n : {0, 1, -1, s32(0x800A07D1), s32(0xE0040001), s32(0xE0040035)}) {
    EXPECT_EQ(fromWorksheetErrorValue(n), n);
    EXPECT_EQ(toWorksheetErrorValue(n), n);
  }
}

TEST(ErrorValueCode, FailureStatusesBecomeNum) {
  const struct {
    std::int32_t status;
    std::int32_t result;
  } cases[] = {{-1, s32(0xE0040024)}, {-2, s32(0xE0040024)}, {-3, s32(0xE0040024)},
               {-4, -4},             {0, 0},               {1, 1}};
  for (const auto& c : cases) EXPECT_EQ(statusToErrorValue(c.status), c.result) << c.status;
}

TEST(ErrorValueCode, StoredAsTheSigned32BitNumberAndReadBack) {
  EXPECT_EQ(errorValueToNumber(errorvalue::value), -536608753.0);
  EXPECT_EQ(errorValueFromNumber(-536608753.0), 0xE004000Fu);
  EXPECT_EQ(errorValueFromNumber(-536608753.9), 0xE004000Fu);  // truncated
  for (const auto& e : kKnownErrors)
    EXPECT_EQ(errorValueFromNumber(errorValueToNumber(e.code)), e.code);
}

TEST(ErrorValueCode, NumbersOutsideThe32BitRangeReadAsZero) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Converting such doubles straight to an integer is undefined in C++, so the range and NaN must
  // be tested before the cast.
  for (double x : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e20, -1e20, 4294967296.0})
    EXPECT_EQ(errorValueFromNumber(x), 0u) << x;
}
