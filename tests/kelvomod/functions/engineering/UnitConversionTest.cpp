// Expected values are the defined sizes of the units (1 ft = 0.3048 m,
// 1 lbm = 453.59237 g, the US gallon 231 cubic inches, 1 yr = 365.25 days,
// the calories 4.184 J and 4.1868 J, the temperature scales); Gnumeric
// gives the same for length, mass and volume.
#include <gtest/gtest.h>

#include <tuple>

#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "support/EngineeringCalls.h"

using namespace kelvo;
using test::holdsError;
using test::holdsNumber;

namespace {

class UnitConversionTest : public ::testing::Test, protected test::EngineeringCalls {
 protected:
  // Takes the unit names as wide text and passes three argument values to fnCONVERT, so a table
  // row needs only plain numbers and names. Tests of other argument kinds use call directly.
  Value* convert(double x, const wchar_t* from, const wchar_t* to) {
    return call(fnCONVERT, {&num(x), &text(from), &text(to)});
  }
};

}  // namespace

TEST_F(UnitConversionTest, ConvertsWithinEachQuantity) {
  // Case and prefixes matter: "em" is ten metres, "Mm" a million metres, and "mn" a minute.
  // Temperatures need an offset as well as a factor, and the prefix applies last: 1 C is 274.15 K,
  // so 274150 mK. A result below absolute zero is not refused, as -500 C shows.
  const struct {
    double x;
    const wchar_t* from;
    const wchar_t* to;
    double expected;
  } cases[] = {
      {1, L"m", L"ft", 1 / 0.3048},
      {1, L"km", L"m", 1000},
      {1, L"em", L"m", 10},
      {1, L"Mm", L"m", 1e6},
      {1, L"yd", L"m", 0.9144},
      {1, L"yd", L"ft", 3},
      {1, L"yd", L"Pica", 2592},
      {1, L"Pica", L"in", 1.0 / 72},
      {1, L"mi", L"ft", 5280},
      {1, L"ft", L"in", 12},
      {1, L"in", L"ang", 254000000},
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
      {1, L"c", L"J", 4.184},
      {1, L"kcal", L"J", 4186.8},
      {1, L"e", L"J", 1e-7},
      {1, L"Wh", L"J", 3600},
      {1, L"BTU", L"J", 1055.05585262},
      {2, L"eV", L"J", 3.204353268e-19},
      {1, L"HP", L"W", 745.69987158227022},
      {1, L"W", L"kW", 0.001},
      {1, L"HP", L"kh", 0.001},
      {1, L"kWh", L"khh", 3600 / (745.69987158227022 * 3600)},
      {1, L"lbf", L"N", 4.4482216152605},
      {1, L"uk_pt", L"us_pt", 0.56826125 / 0.473176473},
      {1, L"gal", L"l", 3.785411784},
      {1, L"tsp", L"tbs", 1.0 / 3},
      {1, L"lbm", L"g", 453.59237},
      {1, L"lbm", L"ozm", 16},
      {1, L"sg", L"lbm", 9.80665 / 0.3048},
      {1, L"atm", L"Pa", 101325},
      {1, L"atm", L"mmHg", 760},
      {1, L"kp", L"Pa", 1000},
      {1, L"ml", L"l", 0.001},
      {1, L"T", L"ga", 10000},
      {1, L"BTU", L"btu", 1},
  };
  // The names are narrowed for the message because a narrow stream does not print wide strings as
  // text.
  for (const auto& c : cases)
    EXPECT_TRUE(holdsNumber(convert(c.x, c.from, c.to), c.expected, 5e-15))
        << test::narrow(c.from) << " to " << test::narrow(c.to);
  // An empty cell as the number counts as 0, and 0 m is 0 ft.
  EXPECT_TRUE(
      holdsNumber(call(fnCONVERT, {&values.ofKind(kind::empty), &text(L"m"), &text(L"ft")}), 0));
  // Pairs of defined units whose ratio is a whole number come out exactly.
  for (const auto& [from, to, ratio] :
       {std::tuple{L"lbm", L"ozm", 16.0}, std::tuple{L"ft", L"in", 12.0},
        std::tuple{L"gal", L"pt", 8.0}, std::tuple{L"mi", L"yd", 1760.0}})
    EXPECT_TRUE(holdsNumber(convert(1, from, to), ratio)) << test::narrow(from);
}

TEST_F(UnitConversionTest, RefusalsOfUnitsAndArguments) {
  // These pairs give #N/A for different reasons: units of two quantities (m and g), an empty name,
  // a wrong case (PA, Btu), or a prefix on a unit that takes none (kft, kC, kHP). Ten metres is
  // "em", so "dam" is unknown, and the minute is "mn", not "min". "kh" and "khh" are accepted as
  // targets in the test above but refused here as sources.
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
  // Both names are known, but the factor from Em to am is 10^36, and 1e300 times that passes the
  // largest double, so the result is #NUM!, not #N/A.
  EXPECT_TRUE(holdsError(convert(1e300, L"Em", L"am"), errorvalue::num));
  // TRUE is not taken as 1, even where both units are the same.
  EXPECT_TRUE(holdsError(call(fnCONVERT, {&values.boolean(true), &text(L"m"), &text(L"m")}),
                         errorvalue::value));
  // A number in place of a unit name is a wrong type, #VALUE!, while a text that names no unit is
  // #N/A.
  EXPECT_TRUE(holdsError(call(fnCONVERT, {&num(1), &text(L"m"), &num(3)}), errorvalue::value));
  // A blank unit cell is no text (not the spreadsheets' #N/A: see
  // docs/formulas.md).
  EXPECT_TRUE(holdsError(call(fnCONVERT, {&num(1), &values.ofKind(kind::empty), &text(L"s")}),
                         errorvalue::value));
  // A missing number is #N/A, unlike the empty cell above, which converts as 0.
  EXPECT_TRUE(holdsError(call(fnCONVERT, {&values.ofKind(kind::missing), &text(L"m"), &text(L"m")}),
                         errorvalue::na));
  // An error among the arguments wins over wrong types on either side of it: #REF! comes back
  // although the first argument is a text and the third a number.
  EXPECT_TRUE(holdsError(call(fnCONVERT, {&text(L"x"), &values.error(errorvalue::ref), &num(3)}),
                         errorvalue::ref));
}
