// Expected values are the stored constants and closed forms of the units
// (1 ft = 0.3048 m, 1 yr = 365.25 days, the temperature scales).
#include <gtest/gtest.h>

#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "support/EngineeringCalls.h"

using namespace kelvo;
using test::holdsError;
using test::holdsNumber;

namespace {

class UnitConversionTest : public ::testing::Test, protected test::EngineeringCalls {
 protected:
  Value* convert(double x, const wchar_t* from, const wchar_t* to) {
    return call(fnCONVERT, {&num(x), &text(from), &text(to)});
  }
};

}  // namespace

TEST_F(UnitConversionTest, ConvertsWithinEachQuantity) {
  const struct {
    double x;
    const wchar_t* from;
    const wchar_t* to;
    double expected;
  } cases[] = {
      {1, L"m", L"ft", 3.28083989501312},
      {1, L"km", L"m", 1000},
      {1, L"em", L"m", 10},
      {1, L"Mm", L"m", 1e6},
      {1, L"yd", L"m", 0.9144000003},
      {1, L"yd", L"ft", 3},
      {1, L"yd", L"Pica", 2592},
      {1, L"Pica", L"in", 1.0 / 72},
      {1, L"mi", L"ft", 5280},
      {1, L"mn", L"sec", 60},
      {1, L"yr", L"day", 365.25},
      {1, L"yr", L"hr", 8766},
      {1, L"day", L"yr", 1 / 365.25},
      {0, L"C", L"F", 32},
      {100, L"C", L"F", 212},
      {1, L"C", L"mK", 274150},
      {1, L"kK", L"mK", 1e6},
      {1, L"F", L"kK", 0.25592777777777775},
      {-500, L"C", L"K", -226.85},
      {212, L"fah", L"cel", 100},
      {300, L"kel", L"C", 26.85},
      {1, L"kcal", L"J", 4186.79484613929},
      {2, L"eV", L"J", 3.20438000293842e-19},
      {1, L"HP", L"W", 745.701},
      {1, L"W", L"kW", 0.001},
      {1, L"HP", L"kh", 0.001},
      {1, L"kWh", L"khh", 3599.9982055472 / 2684517.4131617},
      {1, L"uk_pt", L"us_pt", 1.201},
      {1, L"lbm", L"ozm", 16.000002342941},
      {1, L"atm", L"Pa", 101324.996583},
      {1, L"kp", L"Pa", 1000},
      {1, L"ml", L"l", 0.001},
      {1, L"T", L"ga", 10000},
      {1, L"BTU", L"btu", 1},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(holdsNumber(convert(c.x, c.from, c.to), c.expected, 5e-15))
        << test::narrow(c.from) << " to " << test::narrow(c.to);
  EXPECT_TRUE(
      holdsNumber(call(fnCONVERT, {&values.ofKind(kind::empty), &text(L"m"), &text(L"ft")}), 0));
}

TEST_F(UnitConversionTest, RefusalsOfUnitsAndArguments) {
  const struct {
    const wchar_t* from;
    const wchar_t* to;
  } unknown[] = {
      {L"min", L"sec"}, {L"M", L"m"},   {L"m", L"g"},    {L"", L"m"},
      {L"m", L""},      {L"kft", L"m"}, {L"kC", L"F"},   {L"dam", L"m"},
      {L"PA", L"Pa"},   {L"Btu", L"J"}, {L"kHP", L"W"},  {L"W", L"kHP"},
      {L"khh", L"J"},   {L"kh", L"W"},  {L"J", L"kHPh"}, {L"mmmmmmmmmmmmmmmm", L"m"},
  };
  for (const auto& c : unknown)
    EXPECT_TRUE(holdsError(convert(1, c.from, c.to), errorvalue::na))
        << test::narrow(c.from) << " to " << test::narrow(c.to);
  EXPECT_TRUE(holdsError(convert(1e300, L"Em", L"am"), errorvalue::num));
  EXPECT_TRUE(holdsError(call(fnCONVERT, {&values.boolean(true), &text(L"m"), &text(L"m")}),
                         errorvalue::value));
  EXPECT_TRUE(holdsError(call(fnCONVERT, {&num(1), &text(L"m"), &num(3)}), errorvalue::value));
  EXPECT_TRUE(holdsError(call(fnCONVERT, {&values.ofKind(kind::missing), &text(L"m"), &text(L"m")}),
                         errorvalue::na));
  EXPECT_TRUE(holdsError(call(fnCONVERT, {&text(L"x"), &values.error(errorvalue::ref), &num(3)}),
                         errorvalue::ref));
}
