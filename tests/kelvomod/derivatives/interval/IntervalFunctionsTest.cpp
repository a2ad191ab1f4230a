/*
 * Checks that elementary functions on intervals return bounds that enclose the exact range and
 * stay close to it. Reference extremes are kept as decimal strings, parsed to long double and
 * compared with each bound on its outer side. Further tests cover extremes and poles inside the
 * interval, and arguments that lie partly or wholly outside a function's domain. Several functions
 * narrow their argument in place, so the caller's interval is checked as well as the result.
 */
#include "kelvomod/derivatives/interval/Interval.h"
#include "platform/os/RoundingDirection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace kelvo {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

bool isNanResult(const Interval& x) { return std::isnan(x.lo) && std::isnan(x.hi); }

// The exact extremes of each function over [a, b], computed with mpmath at
// 300 bits (from the doubles a and b as they are).
struct ExactRange {
  // Extremes need not lie at the endpoints. cosh over [-1, 2] has its least value 1 at 0, and cos
  // over [7, 12] reaches -1 at 3π, about 9.42, while its greatest value is at 12 because 4π, about
  // 12.57, is outside.
  const char* function;
  double a, b;
  // Kept as text because a double literal would be rounded before the comparison.
  const char* least;
  const char* greatest;
};
const ExactRange kExactRanges[] = {
    {"exp", 0.7, 2.5, "2.01375270747047643219596451918", "12.1824939607034734380701759512"},
    {"ln", 3.0, 10.0, "1.09861228866810969139524523692", "2.30258509299404568401799145468"},
    {"atan", -0.3, 0.3, "-0.291456794477867081810072285422", "0.291456794477867081810072285422"},
    {"sinh", -1.5, 1.5, "-2.12927945509481749683438749468", "2.12927945509481749683438749468"},
    {"tanh", 0.4, 2.0, "0.37994896225522490426674574529", "0.964027580075816883946413724101"},
    {"asin", -0.6, 0.6, "-0.643501108793284359047233613088", "0.643501108793284359047233613088"},
    {"acos", 0.2, 0.9, "0.451026811796262381604118644919", "1.3694384060045658164450298435"},
    {"cosh", -1.0, 2.0, "1.0", "3.76219569108363145956221347777"},
    {"cosh", 0.5, 2.0, "1.1276259652063807852262251614", "3.76219569108363145956221347777"},
    {"cos", 7.0, 12.0, "-1.0", "0.843853958732492104653955293174"},
    {"cos", -1.0, 1.0, "0.540302305868139717400936607443", "1.0"},
    {"cos", 1e15, 1e15 + 1, "-0.99949141238617191213052801403",
     "-0.513193737786970252234536136423"},
    {"sin", 1.0, 2.0, "0.84147098480789650665250232163", "1.0"},
    {"sin", 1e6, 1e6 + 0.5, "-0.349993502171292952117652486781",
     "0.141954699000744003525849424004"},
    {"sin", -0.1, 0.2, "-0.0998334166468281578301968678586", "0.198669330795061226340337430968"},
    {"tan", -4.5, -2.0, "-4.63733205455118446831908669496", "2.18503986326151899164330610231"},
    {"tan", -0.5, 0.5, "-0.54630248984379051325517946578", "0.54630248984379051325517946578"},
    {"tan", 1e6, 1e6 + 0.1, "-0.373624453987599029173497088575",
     "-0.26341501495959788607558597333"},
};

// The interval is taken by value, so narrowing stays local to this call. A name not matched above
// the last line is evaluated as tan, so a function added to the table needs its own line here.
Interval applyFunction(const std::string& name, Interval x) {
  if (name == "exp") return Interval::exp(x);
  if (name == "ln") return Interval::ln(x);
  if (name == "atan") return Interval::atan(x);
  if (name == "sinh") return Interval::sinh(x);
  if (name == "tanh") return Interval::tanh(x);
  if (name == "asin") return Interval::asin(x);
  if (name == "acos") return Interval::acos(x);
  if (name == "cosh") return Interval::cosh(x);
  if (name == "cos") return Interval::cos(x);
  if (name == "sin") return Interval::sin(x);
  return Interval::tan(x);
}

// The bound lies on the right side of the exact value, at most four units
// in the last place (of the exact value) beyond it.
void expectCloseOutside(double bound, long double exact, bool lower) {
  const double nearest = static_cast<double>(exact);
  double limit = nearest;
  // Five steps rather than four, because rounding the exact value to double may already have moved
  // it up to half a unit inwards.
  for (int i = 0; i < 5; ++i) limit = std::nextafter(limit, lower ? -kInfinite : kInfinite);
  if (lower) {
    // Compared as long double: where that type is wider than double, a bound slightly on the wrong
    // side is not hidden by rounding.
    EXPECT_LE(static_cast<long double>(bound), exact);
    EXPECT_GE(bound, limit);
  } else {
    EXPECT_GE(static_cast<long double>(bound), exact);
    EXPECT_LE(bound, limit);
  }
}

TEST(IntervalElementaryFunctions, EncloseTheExactRangeWithinAFewUnits) {
  for (const ExactRange& c : kExactRanges) {
    SCOPED_TRACE(testing::Message() << c.function << "[" << c.a << ", " << c.b << "]");
    const Interval r = applyFunction(c.function, Interval{c.a, c.b});
    expectCloseOutside(r.lo, std::strtold(c.least, nullptr), true);
    expectCloseOutside(r.hi, std::strtold(c.greatest, nullptr), false);
    // Directed rounding is a thread-wide state, so it must be back to nearest after each function
    // or later arithmetic would be biased.
    EXPECT_EQ(platform::os::roundingDirection(), platform::os::RoundingDirection::toNearest);
  }
}

TEST(IntervalElementaryFunctions, TrigonometryAcrossExtremesAndPoles) {
  // The interval contains both π and 2π, about 6.28, so both extremes are reached.
  const Interval wide = Interval::cos(Interval{0, 7});
  EXPECT_EQ(wide.lo, -1);
  EXPECT_EQ(wide.hi, 1);
  // Each interval contains a pole of tan: π/2, about 1.57, in the first and third, and -3π/2,
  // about -4.71, in the second.
  for (const Interval& x : {Interval{1, 2}, Interval{-5, -2}, Interval{0, 3.2}}) {
    const Interval t = Interval::tan(x);
    EXPECT_EQ(t.lo, -kInfinite);
    EXPECT_EQ(t.hi, kInfinite);
  }
  // Far out the multiples of π are no longer told apart: the whole range.
  const Interval far = Interval::sin(Interval{0x1p60, 0x1p60 + 4096});
  EXPECT_EQ(far.lo, -1);
  EXPECT_EQ(far.hi, 1);
  EXPECT_EQ(Interval::tan(Interval{0x1p60, 0x1p60}).hi, kInfinite);
  EXPECT_TRUE(isNanResult(Interval::cos(Interval::nanInterval())));
}

TEST(IntervalElementaryFunctions, DomainsNarrowTheArgumentOrGiveTheNanInterval) {
  Interval x{0.5, 3};
  const Interval a = Interval::acos(x);
  EXPECT_EQ(x.lo, 0.5);
  // The upper end 3 is cut to 1, the edge of the domain, and acos(1) = 0 becomes the lower bound.
  EXPECT_EQ(x.hi, 1);
  EXPECT_EQ(a.lo, 0);
  EXPECT_GE(a.hi, std::acos(0.5));
  Interval outside{2, 3};
  EXPECT_TRUE(isNanResult(Interval::acos(outside)));
  // With no overlap with the domain, the argument is left as it was.
  EXPECT_EQ(outside.lo, 2);

  Interval logArgument{0, std::exp(1.0)};
  const Interval l = Interval::ln(logArgument);
  // The lower end 0 is raised to a small positive number, which keeps the lower bound of the
  // logarithm finite.
  EXPECT_EQ(logArgument.lo, 2.2204460492503e-16);
  EXPECT_LE(l.lo, std::log(2.2204460492503e-16));
  EXPECT_GE(l.hi, 1);
  // An upper end of 0 leaves no positive part to narrow to, unlike the interval above.
  Interval negative{-2, 0};
  EXPECT_TRUE(isNanResult(Interval::ln(negative)));

  Interval root{-4, 9};
  const Interval s = Interval::sqrt(root);
  EXPECT_EQ(root.lo, 0);
  EXPECT_EQ(s.lo, 0);
  // The root of 9 is exact, so the bound is not widened.
  EXPECT_EQ(s.hi, 3);
  Interval roots{2, 2};
  const Interval two = Interval::sqrt(roots);
  // The root of 2 is irrational, so the tightest enclosure is two adjacent doubles.
  EXPECT_EQ(std::nextafter(two.lo, kInfinite), two.hi);
  Interval below{-4, -1};
  EXPECT_TRUE(isNanResult(Interval::sqrt(below)));
}

}  // namespace
}  // namespace kelvo
