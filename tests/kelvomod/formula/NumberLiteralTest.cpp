#include "kelvomod/formula/NumberLiteral.h"

#include "kelvomod/runtime/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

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

// The text spelled from a literal's digits is the text written from its
// double wherever it is spelled (fractions of up to six significant digits,
// plain and in the exponent form, signed), and nothing is spelled for whole
// values, longer fractions and values near or below the subnormal range.
TEST(NumberLiteral, SpellsTheShortTextOfItsDouble) {
  const char* digitTexts[] = {"",     "0",       "1",        "5",       "25",     "8053",
                              "1214", "123456",  "1234567",  "100000",  "999999", "0001200",
                              "05",   "9999995", "30000000", "1000001", "7000"};
  int spelled = 0;
  for (const char* digits : digitTexts)
    for (int power = -330; power <= 10; ++power)
      for (bool negative : {false, true}) {
        double x = strtodOfLiteral(digits, power);
        if (negative) x = -x;
        std::wstring written;
        numberToText(x, written, false, -1);
        std::wstring text = L"untouched";
        if (shortLiteralText(digits, power, negative, text)) {
          ++spelled;
          EXPECT_EQ(text, written) << digits << "e" << power;
          EXPECT_NE(x, std::trunc(x)) << digits << "e" << power;
        } else {
          EXPECT_EQ(text, L"untouched") << digits << "e" << power;
        }
      }
  EXPECT_GT(spelled, 1000);
  std::wstring text;
  for (const auto& [digits, power] : {std::pair<const char*, int>{"123", 0}, {"1234567", -3},
                                      {"15", -330}, {"", -2}, {"000", -2}}) {
    EXPECT_FALSE(shortLiteralText(digits, power, false, text)) << digits << "e" << power;
  }
}

}  // namespace
}  // namespace kelvo
