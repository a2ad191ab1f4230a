/*
 * Checks the exact text of numbers in two forms, one with twelve significant digits that keeps the
 * dot on whole numbers, and a shorter one.
 */
#include "bridge/server/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

TEST(AmbrellNumberText, GcvtFormWithTwelveDigits) {
  // Rounding comes before the choice of form: 0.0999999999999999 becomes 0.1, while 0.05 gets an
  // exponent.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {2.5, "2.5"},          {3, "3."},
      {0, "0."},             {-3, "-3."},
      {0.05, "5.e-002"},     {1.5e20, "1.5e+020"},
      {0.5, "0.5"},          {0.1234567890123, "0.123456789012"},
      {123456789012.0, "123456789012."},
      {1234567890123.0, "1.23456789012e+012"},
      {-1e-300, "-1.e-300"}, {1.0 / 3, "0.333333333333"},
      {99999999999.99999, "100000000000."},
      {0.0999999999999999, "0.1"},  {1e-5, "1.e-005"},
      {-2.5e-310, "-2.5e-310"},     {-0.0, "0."},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const Case& c : cases) {
    // The bar shows that the text is appended, not replaced.
    std::string text = "|";
    Ambrell::appendGcvtText(text, c.value);
    EXPECT_EQ(text, std::string("|") + c.text) << c.text;
  }
}

TEST(AmbrellNumberText, ShortFormIsPrintfG) {
  EXPECT_EQ(Ambrell::shortNumberText(0.1), "0.1");
  EXPECT_EQ(Ambrell::shortNumberText(2500000), "2.5e+06");
  EXPECT_EQ(Ambrell::shortNumberText(-3), "-3");
}
