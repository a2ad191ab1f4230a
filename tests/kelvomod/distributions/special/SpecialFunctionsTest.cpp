/*
 * Compares special functions and small numeric helpers with reference values and pins their
 * behaviour at the edges of their domains. Functions with different signatures are wrapped behind
 * one call shape and looked up by name, so that a table of golden cases can drive them all through
 * a single loop. Wrappers turn a failed status into NaN, which then cannot match a finite expected
 * value. The remaining tests call factorials, divisors, order statistics and fit equations
 * directly, mostly with results that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "kelvomod/distributions/special/Bessel.h"
#include "kelvomod/distributions/special/Digamma.h"
#include "kelvomod/distributions/special/DivisorFunctions.h"
#include "kelvomod/distributions/special/Factorials.h"
#include "kelvomod/distributions/special/FitEquations.h"
#include "kelvomod/distributions/special/IncompleteGammaSeries.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/solvers/StatusRootFinders.h"
#include "kelvomod/numeric/special/IncompleteBetaFraction.h"
#include "kelvomod/numeric/special/SmallFunctions.h"
#include "kelvomod/numeric/special/StatusWrappers.h"
#include "kelvomod/numeric/statistics/OrderStatistics.h"
#include "tests/kelvomod/distributions/special/SpecialGolden.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

using Function = std::function<double(const double*)>;

// A status function's value, NaN on a nonzero status.
template <typename F>
Function statusValue(F f) {
  // f is captured by copy because the returned function outlives this call. The value starts as
  // NaN and is passed on only when the status is kEvalOk.
  return [f](const double* a) {
    double v = kNaN;
    return f(a, v) == kEvalOk ? v : kNaN;
  };
}

const std::map<std::string, Function>& functions() {
  // The table is built on the first call and lives until the program ends, so the returned
  // reference stays valid. Its keys must match the function names in the golden cases.
  static const std::map<std::string, Function> table = {
      {"besselI0", [](const double* a) { return besselI0(a[0]); }},
      {"besselI1", [](const double* a) { return besselI1(a[0]); }},
      {"besselIn", [](const double* a) { return besselIn(static_cast<int>(a[0]), a[1]); }},
      {"besselK0", [](const double* a) { return besselK0(a[0]); }},
      {"besselK1", [](const double* a) { return besselK1(a[0]); }},
      {"besselKn", [](const double* a) { return besselKn(static_cast<int>(a[0]), a[1]); }},
      {"incompleteBeta",
       [](const double* a) {
         // This function reports success as a bool instead of a status code, so it cannot go
         // through statusValue.
         double v = kNaN;
         return incompleteBeta(a[0], a[1], a[2], v) ? v : kNaN;
       }},
      {"lowerGammaSeries", [](const double* a) { return lowerGammaSeries(a[0], a[1]); }},
      {"upperGammaFraction", [](const double* a) { return upperGammaFraction(a[0], a[1]); }},
      {"gammaUpperStatus",
       statusValue([](const double* a, double& v) { return gammaUpperStatus(a[0], a[1], v); })},
      {"digamma", [](const double* a) { return digamma(a[0]); }},
      // The status wrappers read their record from the first arguments and
      // x from the last one given.
      {"normalStdCdfOrPdf",
       statusValue([](const double* a, double& v) { return normalStdCdfOrPdf(a, a[2], &v); })},
      {"chiSquareTailStatus",
       statusValue([](const double* a, double& v) { return chiSquareTailStatus(a, a[2], &v); })},
      {"fTailStatus",
       statusValue([](const double* a, double& v) { return fTailStatus(a, a[3], &v); })},
      {"studentTailStatus",
       statusValue([](const double* a, double& v) { return studentTailStatus(a, a[3], &v); })},
  };
  return table;
}

void checkCases(const golden::SpecialCase* begin, const golden::SpecialCase* end,
                double tolerance) {
  // The range is half open: end is one past the last case and is not read.
  for (const golden::SpecialCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message() << c->function << "(" << c->args[0] << ", " << c->args[1]
                                    << ", " << c->args[2] << ", " << c->args[3] << ")");
    // at() throws for a name missing from the table, so a misspelt case fails instead of being
    // skipped. The tolerance is relative to the expected value.
    EXPECT_REL_NEAR(functions().at(c->function)(c->args), c->expected, tolerance);
  }
}

TEST(SpecialFunctions, BesselFunctionsAgreeWithReferenceToTheirApproximation) {
  // The Bessel functions rest on approximations of limited accuracy, so they are held to 5e-7,
  // against 1e-9 for the series and fractions below.
  checkCases(std::begin(golden::kBesselCases), std::end(golden::kBesselCases), 5e-7);
}

TEST(SpecialFunctions, SeriesFractionsDigammaAndTailsAgreeWithReference) {
  checkCases(std::begin(golden::kSpecialCases), std::end(golden::kSpecialCases), 1e-9);
}

TEST(SpecialFunctions, BesselEdges) {
  EXPECT_EQ(besselI0(0.0), 1.0);
  // I1 is odd, and the sign is applied exactly.
  EXPECT_EQ(besselI1(-1.0), -besselI1(1.0));
  EXPECT_EQ(besselIn(2, 0.0), 0.0);
  EXPECT_EQ(besselKn(1, 2.5), besselK1(2.5));
  // K1 above 2 uses 0.0078035 for its v^4 coefficient: the value of the
  // polynomial with that coefficient, not with 0.00780353 (0.0401564312439).
  EXPECT_REL_NEAR(besselK1(3.0), 0.04015643141425569, 1e-14);
  // K_n(x) grows roughly like (n - 1)! (2 / x)^n / 2, so this order overflows a double and must
  // give infinity, not NaN.
  EXPECT_TRUE(std::isinf(besselKn(100000, 0.5)));
  EXPECT_TRUE(std::isnan(besselIn(-2, 1.0)));
}

TEST(SpecialFunctions, IncompleteBetaAndGammaEdges) {
  // The start value -1 is no possible result, so the checks for 0 and 1 prove that v was written.
  double v = -1.0;
  EXPECT_TRUE(incompleteBeta(2, 3, 0.0, v));
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(incompleteBeta(2, 3, 1.0, v));
  EXPECT_EQ(v, 1.0);
  EXPECT_FALSE(incompleteBeta(2, 3, 1.5, v));
  EXPECT_FALSE(incompleteBeta(2, 3, kNaN, v));  // ends instead of iterating for ever
  // For shape 1 the upper tail is exp(-x). The conditional operator finishes the call before it
  // reads v.
  EXPECT_NEAR(gammaUpperStatus(1, 2, v) == kEvalOk ? v : kNaN, std::exp(-2.0), 1e-12);
  EXPECT_EQ(gammaUpperStatus(0, 2, v), kEvalOutOfRange);
  EXPECT_EQ(gammaUpperStatus(1, -1, v), kEvalOutOfRange);
  // NaN has its own status, distinct from the out-of-range one for a bad shape or a negative x.
  EXPECT_EQ(gammaUpperStatus(1, kNaN, v), kEvalRejected);
  EXPECT_EQ(lowerGammaSeries(3, 0), 0.0);
  EXPECT_TRUE(std::isnan(upperGammaFraction(kNaN, 2.0)));
  EXPECT_TRUE(std::isnan(digamma(0.0)));
  // Digamma has poles only at 0 and the negative integers, so the NaN at -3.5 is a limit of this
  // function's domain and not a pole.
  EXPECT_TRUE(std::isnan(digamma(-3.5)));
}

TEST(SpecialFunctions, FactorialsAndBinomialCoefficients) {
  // 32! as the product of its factors in doubles, 33! from the log-gamma.
  EXPECT_REL_NEAR(factorial(32), 2.631308369336935e+35, 1e-15);
  EXPECT_REL_NEAR(factorial(33), 8.683317618811886e+36, 1e-13);
  // The argument is truncated: 4.9 counts as 4, and 4! = 24.
  EXPECT_EQ(factorial(4.9), 24.0);
  EXPECT_EQ(factorial(0), 1.0);
  EXPECT_TRUE(std::isnan(factorial(-1)));
  EXPECT_TRUE(std::isnan(factorial(2147483647.0)));
  double v = 0.0;
  EXPECT_FALSE(factorialChecked(-0.5, v));
  // v is set to 1 even though the call returned false, so a caller has to look at the return value
  // and not at v.
  EXPECT_EQ(v, 1.0);
  EXPECT_TRUE(factorialChecked(5, v));
  EXPECT_EQ(v, 120.0);

  EXPECT_TRUE(binomialCoefficient(5, 2, v));
  EXPECT_EQ(v, 10.0);
  EXPECT_TRUE(binomialCoefficient(60.9, 7.2, v));  // truncated: C(60, 7)
  EXPECT_EQ(v, 386206920.0);
  EXPECT_TRUE(binomialCoefficient(50, 25, v));
  EXPECT_REL_NEAR(v, 126410606437752.0, 1e-12);
  // Choosing more than there are, or from a negative number, is reported as failure, not as a
  // coefficient of 0.
  EXPECT_FALSE(binomialCoefficient(2, 5, v));
  EXPECT_FALSE(binomialCoefficient(-1, 0, v));
}

TEST(SpecialFunctions, GreatestCommonDivisorAndLeastCommonMultiple) {
  // The divisor also works on fractions: 7.5 is a multiple of 2.5, so the result is 2.5. The
  // multiple is a * b / gcd, for example 12 * 18 / 6 = 36, and is rounded to a whole number, which
  // turns 7.5 into 8. A zero argument gives the other number as divisor and 0 as multiple.
  struct Case {
    double a, b, gcd, lcm;
  } cases[] = {{12, 18, 6, 36}, {0, 7, 7, 0}, {7, 0, 7, 0}, {4, 6, 2, 12},
               {18, 6, 6, 18},  {17, 5, 1, 85},       {2.5, 7.5, 2.5, 8}};  // 7.5 rounds half up
  for (const Case& c : cases) {
    EXPECT_EQ(gcdOfDoubles(c.a, c.b), c.gcd) << c.a << ", " << c.b;
    EXPECT_EQ(lcmOfDoubles(c.a, c.b), c.lcm) << c.a << ", " << c.b;
  }
  EXPECT_TRUE(std::isnan(gcdOfDoubles(kInf, 4)));
  EXPECT_TRUE(std::isnan(gcdOfDoubles(4, kNaN)));
}

TEST(SpecialFunctions, SelectKthOnTheArrayOrACopy) {
  double values[] = {0, 9, 1, 7, 3, 5};  // values[1..5]
  // The fourth argument says whether the array starts at index 0, the fifth whether to work on a
  // copy. Here values[0] is outside the data 9, 1, 7, 3, 5, whose second smallest is 3.
  EXPECT_EQ(selectKth(2, 5, values, false, true), 3.0);
  EXPECT_EQ(values[1], 9.0);  // the copy was reordered, not the values
  EXPECT_EQ(values[5], 5.0);
  // Without the copy the array may be reordered, but it keeps the same five values, so the later
  // ranks still come out right.
  EXPECT_EQ(selectKth(1, 5, values, false, false), 1.0);
  EXPECT_EQ(selectKth(5, 5, values, false, false), 9.0);
  EXPECT_EQ(orderStatisticFromTop(2, 5, values, false, true), 7.0);
  // Passing values + 1 with a zero-based array describes the same five elements; the rank still
  // counts from 1.
  EXPECT_EQ(selectKth(3, 5, values + 1, true, false), 5.0);
  EXPECT_TRUE(std::isnan(selectKth(0, 5, values, false, true)));
  EXPECT_TRUE(std::isnan(selectKth(2, 5, nullptr, false, true)));

  // Every rank of a longer array with ties, against a sorted copy.
  double many[41];
  // 37 leaves 4 modulo 11, so the values run through all of 0 to 10 out of order and each occurs
  // three or four times.
  for (int i = 0; i < 41; ++i) many[i] = static_cast<double>((i * 37) % 11);
  double sorted[41];
  std::copy(many, many + 41, sorted);
  std::sort(sorted, sorted + 41);
  for (int k = 1; k <= 41; ++k) {
    double work[41];
    // Selection in place disturbs the array, so each rank starts from a fresh copy.
    std::copy(many, many + 41, work);
    EXPECT_EQ(selectKth(k, 41, work, true, false), sorted[k - 1]) << k;
  }
}

TEST(SpecialFunctions, FitEquations) {
  double record[] = {1, 0.2};
  double v = 0.0;
  EXPECT_EQ(gammaShapeEquation(record, 2.5, &v), kEvalOk);
  EXPECT_NEAR(v, -0.01313409122891196, 1e-13);  // SciPy: digamma(2.5) + 0.2 - ln 2.5
  EXPECT_EQ(gammaShapeEquation(record, 0.0, &v), kEvalFailed);
  // The shape that the gamma fit finds for this constant (SciPy brentq on
  // the same equation with scipy.special.digamma).
  double root = kNaN;
  // The equation is about -7.9 at 0.1 and about 0.195 at 100, so the bracket holds a sign change.
  // The status is asserted first because root is still NaN if the solver fails.
  ASSERT_EQ(solveBrentStatus(0.1, 100.0, record, gammaShapeEquation, 0.0, root), 0);
  EXPECT_NEAR(root, 2.654850965558354, 1e-7);

  // The mean of the logarithmic distribution (SciPy stats.logser(p).mean()).
  const double means[][2] = {{0.5, 1.4426950408889634}, {0.9, 3.908650337129267},
                             {1e-3, 1.0005004170420155}};
  for (const auto& m : means) {
    // The equation takes no constants, so its record may be null. The mean is -p / ((1 - p) ln(1 -
    // p)); for p = 0.5 that is 1 / ln 2 = 1.4427.
    EXPECT_EQ(logarithmicMean(nullptr, m[0], &v), kEvalOk);
    EXPECT_REL_NEAR(v, m[1], 1e-12);
  }
}

TEST(SpecialFunctions, SmallFunctions) {
  EXPECT_EQ(signum(-2.5), -1.0);
  EXPECT_EQ(signum(0.0), 0.0);
  EXPECT_EQ(signum(3.0), 1.0);
  // NaN is neither above nor below 0, and the sign function gives 0 for it instead of passing NaN
  // on.
  EXPECT_EQ(signum(kNaN), 0.0);
  EXPECT_EQ(sqrtOfInt(49), 7.0);
  EXPECT_EQ(powOfInt(2, 10.0), 1024.0);
  EXPECT_EQ(absOfInt(-7), 7.0);
  EXPECT_NEAR(logit(0.75), std::log(3.0), 1e-15);
  // The zero makes the exponential 1, which leaves 5 + 1.
  EXPECT_EQ(expAffine(0.0, 5.0, 1.0, 3.0), 6.0);
  // The coefficients follow x in ascending order of power: 1 - 2 * 2 + 0.5 * 4 + 3 * 8 = 23.
  EXPECT_EQ(cubicValue(2.0, 1.0, -2.0, 0.5, 3.0), 1.0 - 4.0 + 2.0 + 24.0);
}

}  // namespace
}  // namespace kelvo
