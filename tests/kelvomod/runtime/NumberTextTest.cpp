#include "kelvomod/runtime/NumberText.h"

#include "kelvomod/runtime/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace kelvo;

namespace {

std::wstring textOf(double x, bool fixedAllowed, std::int32_t precision) {
  std::wstring out = L"old";
  numberToText(x, out, fixedAllowed, precision);
  return out;
}

}  // namespace

// The expected texts are those of Python's printf-style formatting, which
// rounds the exact binary value to the nearest decimal with ties to even, as
// the C library does: python3 -c "print('%.2f' % 0.125)" and so on.
TEST(NumberTextTest, ChoosesTheFormByValuePrecisionAndFixedSwitch) {
  constexpr double kLargestFixed = 67108863.99999845;
  const struct {
    double x;
    bool fixedAllowed;
    std::int32_t precision;
    const wchar_t* text;
  } cases[] = {
      {5.0, true, -1, L"5"},
      {-0.0, true, -1, L"0"},
      {2147483646.0, true, -1, L"2147483646"},
      {3e9, true, -1, L"3e+09"},  // integral, but not below 2,147,483,647
      {-2147483647.0, true, -1, L"-2.14748e+09"},
      {1e8, true, 20, L"100000000"},    // integral: the precision is not looked at
      {1e8 + 0.5, true, 20, L"1e+08"},  // precision outside 0 to 15, beyond the fixed range
      {1e10, true, -1, L"1e+10"},
      {2.5, true, -1, L"2.5"},
      {2.25, false, -1, L"2.25"},
      {1.0 / 3.0, true, -1, L"0.3333333333333"},
      {1e-20, true, -1, L"0.0"},  // all decimals zero: one zero stays
      {67108863.5, true, -1, L"67108863.5"},
      {kLargestFixed, true, -1, L"67108863.9999984502792"},
      {std::nextafter(kLargestFixed, 1e9), true, -1, L"6.71089e+07"},
      {0.1, true, 3, L"0.1"},
      {2.5, true, 0, L"2"},  // "%.0f" has no point and is not cut
      {3.5, true, 0, L"4"},
      {0.125, true, 2, L"0.12"},
      {0.375, true, 2, L"0.38"},
      {1.005, true, 2, L"1.0"},    // 1.00499999999999989...
      {2.675, false, 2, L"2.67"},  // the precision wins over the fixed switch
      {-1.25, true, 15, L"-1.25"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(textOf(c.x, c.fixedAllowed, c.precision), c.text)
        << c.x << " fixed " << c.fixedAllowed << " precision " << c.precision;
}

TEST(NumberTextTest, NonFiniteNumbersHaveFixedSpellings) {
  const double inf = std::numeric_limits<double>::infinity();
  for (std::int32_t precision : {-1, 2}) {
    EXPECT_EQ(textOf(std::nan(""), true, precision), L"nan");
    EXPECT_EQ(textOf(-std::nan(""), true, precision), L"nan");
    EXPECT_EQ(textOf(inf, true, precision), L"inf");
    EXPECT_EQ(textOf(-inf, false, precision), L"-inf");
  }
}

TEST(NumberTextTest, AFixedTextBeyondTheLimitIsWrittenInShortForm) {
  // "%.2f" of 1e300 needs 304 characters; the limit is 255.
  const std::wstring text = textOf(1e300, true, 2);
  EXPECT_EQ(text, L"1e+300");
  EXPECT_LT(text.size(), kNumberTextLength);
  EXPECT_EQ(textOf(-1e250, true, 15), L"-1e+250");
  // 1e200 with 2 decimals fits (203 characters, 202 once cut) and stays fixed.
  const std::wstring fixed = textOf(1e200, true, 2);
  EXPECT_EQ(fixed.size(), 202u);
  EXPECT_EQ(fixed.substr(fixed.size() - 2), L".0");
}

TEST(NumberTextTest, FormatByPrefixRefusesOtherKindsAndWritesNothing) {
  for (ValueKind k : {kind::feelNull, kind::number, kind::text}) {
    std::wstring out = L"untouched";
    EXPECT_FALSE(formatByPrefix(k, 45296, out)) << k;
    EXPECT_EQ(out, L"untouched") << k;
  }
}

// The text of numbers in formulas: 15 significant digits, plain from the
// decimal exponent -5 to 14. The expected texts are those of Python:
// '%.15g' % x, and for the exponents -5 and 15 to 14 the plain digits.
TEST(NumberTextTest, ValueTextsKeepFifteenSignificantDigits) {
  const struct {
    double x;
    const wchar_t* text;
  } cases[] = {
      {5, L"5"},
      {-0.0, L"0"},
      {2147483646, L"2147483646"},
      {2147483647, L"2147483647"},  // from here on the 15-digit form, still plain
      {-2147483648.0, L"-2147483648"},
      {1e10, L"10000000000"},
      {123456789.123, L"123456789.123"},
      {1234567.891, L"1234567.891"},
      {1.0 / 3.0, L"0.333333333333333"},
      {-2.0 / 3.0, L"-0.666666666666667"},
      {0.1 + 0.2, L"0.3"},  // no noise digits
      {0.000025, L"0.000025"},
      {0.000012345678901234567, L"0.0000123456789012346"},
      {0.0000025, L"2.5e-06"},
      {1e-15, L"1e-15"},
      {99999999999999.9, L"99999999999999.9"},
      {999999999999999.4, L"999999999999999"},
      {999999999999999.9, L"1e+15"},  // rounds up into the exponent form
      {1e15, L"1e+15"},
      {1.5e300, L"1.5e+300"},
      {-1e-300, L"-1e-300"},
      {std::numeric_limits<double>::infinity(), L"inf"},
      {std::nan(""), L"nan"},
  };
  for (const auto& c : cases) {
    std::wstring out = L"old";
    numberToValueText(c.x, out);
    EXPECT_EQ(out, c.text) << c.x;
  }
}

TEST(DecimalText, AppendsTheDigitsAsToWstringWritesThem) {
  for (const std::int32_t n : {0, 7, -5, 999, 1000, 20001, 1048576, std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min()}) {
    std::wstring out = L"s1!e";
    appendDecimal(n, out);
    EXPECT_EQ(out, L"s1!e" + std::to_wstring(n)) << n;
  }
}
