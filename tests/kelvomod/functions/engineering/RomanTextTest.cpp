// The numerals of forms 0 to 4 agree with Gnumeric's ROMAN.
#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/functions/engineering/RomanText.h"
#include "support/EngineeringCalls.h"

using namespace kelvo;

namespace {

// Each test gets its own fixture, but the calls within one test share the result cell `out`, so
// romanText has to replace what the call before left there.
class RomanTextTest : public ::testing::Test, protected test::EngineeringCalls {};

}  // namespace

TEST_F(RomanTextTest, EachFormAllowsMoreSubtractivePairs) {
  // For 499 the forms read 400+90+9, 450+45+4, 490+9, 495+4 and 499. 3888 has no subtractive pair
  // to gain, so its text is the same in each form.
  const struct {
    double number;
    const wchar_t* forms[5];
  } cases[] = {
      {499, {L"CDXCIX", L"LDVLIV", L"XDIX", L"VDIV", L"ID"}},
      {1999, {L"MCMXCIX", L"MLMVLIV", L"MXMIX", L"MVMIV", L"MIM"}},
      {49, {L"XLIX", L"VLIV", L"IL", L"IL", L"IL"}},
      {995, {L"CMXCV", L"LMVL", L"XMV", L"VM", L"VM"}},
      {490, {L"CDXC", L"LDXL", L"XD", L"XD", L"XD"}},
      {3999, {L"MMMCMXCIX", L"MMMLMVLIV", L"MMMXMIX", L"MMMVMIV", L"MMMIM"}},
      {959, {L"CMLIX", L"LMIX", L"LMIX", L"LMIX", L"LMIX"}},
      {3888,
       {L"MMMDCCCLXXXVIII", L"MMMDCCCLXXXVIII", L"MMMDCCCLXXXVIII", L"MMMDCCCLXXXVIII",
        L"MMMDCCCLXXXVIII"}},
  };
  for (const auto& c : cases)
    for (int form = 0; form <= 4; ++form) {
      romanText(out, c.number, form);
      EXPECT_TRUE(test::holdsText(&out, c.forms[form])) << c.number << " form " << form;
    }
  // The fraction is cut, not rounded: 3999.9 gives the numeral of 3999, and 0.5 becomes 0, whose
  // text is a single blank.
  const struct {
    double number;
    int form;
    const wchar_t* expected;
  } more[] = {
      {1449, 1, L"MCDVLIV"}, {2945, 1, L"MMCMVL"}, {99, 1, L"VCIV"},
      {99, 2, L"IC"},        {949, 3, L"CMIL"},    {459, 1, L"LDIX"},
      {14, 1, L"XIV"},       {0.5, 0, L" "},       {3999.9, 0, L"MMMCMXCIX"},
  };
  for (const auto& c : more) {
    romanText(out, c.number, c.form);
    EXPECT_TRUE(test::holdsText(&out, c.expected)) << c.number << " form " << c.form;
  }
}

TEST_F(RomanTextTest, NumbersAndFormsOutOfRangeAreValueErrors) {
  const struct {
    double number;
    // -0.5 is refused although cutting it would give 0, so the sign counts before the cut. NAN
    // compares false with every number, so a range check has to be written to refuse it.
    int form;
  } refused[] = {{4000, 0}, {-1, 0}, {-0.5, 0}, {10, 5}, {10, -1}, {NAN, 0}};
  for (const auto& c : refused) {
    romanText(out, c.number, c.form);
    EXPECT_TRUE(test::holdsError(&out, errorvalue::value)) << c.number << " form " << c.form;
  }
}
