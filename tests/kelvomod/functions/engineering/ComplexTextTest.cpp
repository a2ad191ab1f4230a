/*
 * Checks the conversion between complex texts and pairs of doubles in both directions, along with
 * the modulus and the argument computed from the parsed form. parseComplexText and complexToText
 * report refusal through their return value, so the tests look both at that value and at what is
 * left in the output. The written forms are compared character by character, since other functions
 * return them as their results.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "kelvomod/functions/engineering/ComplexText.h"

using namespace kelvo;

namespace {

// Cuts each wide character down to a char, which keeps ASCII texts such as these readable in
// failure messages.
std::string narrowed(const std::wstring& s) { return std::string(s.begin(), s.end()); }

}  // namespace

TEST(ComplexTextTest, ReadsTheFormsOfAComplexNumber) {
  const struct {
    const wchar_t* text;
    double real, imaginary;
    wchar_t suffix;
  } cases[] = {
      {L"", 0, 0, L'i'},      {L"4i", 0, 4, L'i'},
      {L"i", 0, 1, L'i'},     {L"j", 0, 1, L'j'},
      {L"-i", 0, -1, L'i'},   {L"3-i", 3, -1, L'i'},
      {L"3+j", 3, 1, L'j'},   {L"3+4j", 3, 4, L'j'},
      {L" 3+4i", 3, 4, L'i'}, {L"-1.5e2-2.5E-1i", -150, -0.25, L'i'},
      {L"5", 5, 0, L'i'},     {L"1E+20+5.00000000000000E-02i", 1e20, 0.05, L'i'},
  };
  for (const auto& c : cases) {
    ComplexNumber z;
    // A failed parse ends the test here, because the parts of z would mean nothing in the checks
    // below.
    ASSERT_TRUE(parseComplexText(c.text, z)) << narrowed(c.text);
    EXPECT_EQ(z.real, c.real) << narrowed(c.text);
    EXPECT_EQ(z.imaginary, c.imaginary) << narrowed(c.text);
    EXPECT_EQ(z.suffix, c.suffix) << narrowed(c.text);
  }
}

TEST(ComplexTextTest, MalformedTextsAndNonFinitePartsAreRefused) {
  for (const wchar_t* text : {L"3+4", L"3 + 4i", L"3+4I", L"3+4i ", L"ii", L"i3", L"3i4", L"INF",
                              L"1+NANi", L"1e999", L"infinityi", L"abc", L"3+4k"}) {
    ComplexNumber z;
    EXPECT_FALSE(parseComplexText(text, z)) << narrowed(text);
    // A refusal leaves the suffix at zero, so z cannot pass for a number with i or j.
    EXPECT_EQ(z.suffix, L'\0');
  }
  // The limit is 255 characters, with leading zeros counted.
  ComplexNumber z;
  EXPECT_TRUE(parseComplexText(std::wstring(255, L'0'), z));
  // Longer texts are refused, not cut short.
  EXPECT_FALSE(parseComplexText(std::wstring(256, L'0'), z));
}

TEST(ComplexTextTest, WritesEachPartInItsFormWithTheSuffix) {
  const struct {
    double x, y;
    const wchar_t* suffix;
    const wchar_t* expected;
  } cases[] = {
      {3, 4, L"i", L"3+4i"},
      {3, -4, L"j", L"3-4j"},
      {0, 1, L"i", L"i"},
      {0, -1, L"i", L"-i"},
      {3, 1, L"i", L"3+i"},
      {3, -1, L"j", L"3-j"},
      {0, 0, L"i", L"0"},
      {1.0 / 3, 2, L"i", L"0.333333333333333+2i"},
      {0.05, 0, L"i", L"5.E-02"},
      {1.5, 0.05, L"i", L"1.5+5.E-02i"},
      {0.05, -0.05, L"i", L"5.E-02-5.E-02i"},
      {0.05, 3, L"i", L"5.E-02+3i"},
      {0.05, 1, L"i", L"5.E-02+i"},
      {2, -0.001, L"i", L"2-1.E-03i"},
      {0.0123, 0, L"i", L"1.23E-02"},
      {1e20, 0.05, L"i", L"1E+20+5.00000000000000E-02i"},
      {123456789012345678.0, 1, L"i", L"1.23456789012346E+17+i"},
      {0, 2.5, L"j", L"2.5j"},
  };
  for (const auto& c : cases) {
    std::wstring out;
    ASSERT_TRUE(complexToText(c.x, c.y, c.suffix, out));
    EXPECT_EQ(narrowed(out), narrowed(c.expected)) << c.x << ", " << c.y;
  }
  // Filled beforehand to show that a refused suffix leaves the caller's string untouched.
  std::wstring out = L"kept";
  for (const wchar_t* suffix : {L"I", L"ij", L"", L"k"})
    EXPECT_FALSE(complexToText(3, 4, suffix, out));
  EXPECT_EQ(out, L"kept");
}

TEST(ComplexTextTest, NumbersAreReadAndWrittenWithAPointUnderAnyLocale) {
  // A locale with a decimal comma (scripts/install-deps generates it).
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because the string that setlocale returns may be overwritten by the next call to it.
  const std::string saved = previous ? previous : "C";
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "no de_DE.UTF-8 locale";
  ComplexNumber z;
  // Both conversions run under the comma locale, and the old one is restored before their results
  // are checked, so a failed check cannot leave the comma in place for later tests.
  const bool read = parseComplexText(L"1.5+0.25i", z);
  std::wstring out;
  complexToText(1.5, 0.05, L"i", out);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_TRUE(read);
  EXPECT_EQ(z.real, 1.5);
  EXPECT_EQ(out, L"1.5+5.E-02i");
}

TEST(ComplexTextTest, ModulusAndArgument) {
  double r = 0;
  EXPECT_TRUE(complexModulus(ComplexNumber{3, 4}, r));
  EXPECT_EQ(r, 5);
  // The square of 1e300 overflows, so the modulus cannot be taken as the plain root of x^2+y^2.
  EXPECT_TRUE(complexModulus(ComplexNumber{1e300, 1e300}, r));
  EXPECT_DOUBLE_EQ(r, 1e300 * std::sqrt(2.0));
  EXPECT_TRUE(complexModulus(ComplexNumber{0, 0}, r));
  EXPECT_EQ(r, 0);
  // Here the modulus itself, about 2.12e308, is beyond a double and is refused.
  EXPECT_FALSE(complexModulus(ComplexNumber{1.5e308, 1.5e308}, r));
  double t = 1;
  bool zero = false;
  complexArgument(ComplexNumber{-3, -4}, t, zero);
  EXPECT_FALSE(zero);
  EXPECT_DOUBLE_EQ(t, -2.214297435588181);  // Python's cmath.phase
  // For zero, the flag is set and t is overwritten with 0 in place of the previous angle.
  complexArgument(ComplexNumber{0, 0}, t, zero);
  EXPECT_TRUE(zero);
  EXPECT_EQ(t, 0);
}
