#include "kelvomod/formula/NumberLiteral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace kelvo {
namespace {

// The C library's correctly rounded reading of digits times ten to power.
double strtodOfLiteral(const std::string& digits, int power) {
  const std::string spelled = (digits.empty() ? std::string("0") : digits) + "e" + std::to_string(power);
  return std::strtod(spelled.c_str(), nullptr);
}

// Every literal rounds as strtod rounds it, on both sides of the exact
// short form (15 digits, powers up to 22) and across the double range.
TEST(NumberLiteral, RoundsEveryLiteralAsTheCLibraryDoes) {
  const char* digitTexts[] = {"",       "0",         "1",          "7",
                              "12",     "3532",      "8053",       "999999999999999",
                              "123456789012345",     "1234567890123456",     "9007199254740993",
                              "17976931348623157",   "22250738585072014",    "000000000000000000001",
                              "49406564584124654",   "314159265358979323846264338327950288"};
  const int powers[] = {-400, -330, -324, -308, -23, -22, -21, -16, -15, -4, -1, 0,
                        1,    4,    15,   16,   21,  22,  23,  100, 292, 308, 309, 400};
  for (const char* digits : digitTexts)
    for (int power : powers) {
      const NumberLiteral literal = numberLiteralValue(digits, power);
      const double expected = strtodOfLiteral(digits, power);
      EXPECT_EQ(literal.value, expected) << digits << "e" << power;
      EXPECT_EQ(literal.inRange, std::isfinite(expected)) << digits << "e" << power;
    }
}

}  // namespace
}  // namespace kelvo
