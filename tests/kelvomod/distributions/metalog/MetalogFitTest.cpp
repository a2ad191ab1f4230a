/*
 * Checks three ways of fitting a CMetalog: least squares with optional bounds and ridge, the fit
 * through a low, median and high value, and the constrained fit. The tests fit an object and then
 * read back its coefficients, term count, bounds or ridge level, since a failed fit must leave a
 * definite state as well as return false. That state depends on how far the fit got: refused input
 * and a negative density found afterwards leave different fields changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/distributions/metalog/MetalogTestAccess.h"

namespace kelvo {
namespace {

// Reference coefficients below come from numpy.linalg.lstsq on the
// standard-order design matrix (or numpy.linalg.solve of the ridge normal
// equations) over the transformed data.
const std::vector<double> kSkewedData = {3.1, 0.4, 2.2, 5.9, 1.7, 4.4,
                                         2.8, 3.6, 1.1, 7.3, 2.5, 3.3};

// The array is 1-based: slot 0 holds NaN, slots 1 to k hold the terms, and the slots after them
// must be zero, so leftovers of a longer fit show up. A failed ASSERT in here leaves only this
// helper; the calling test runs on.
void expectCoefficients(const CMetalog &m, const std::vector<double> &expected, double tolerance) {
  ASSERT_NE(m.coefficients(), nullptr);
  ASSERT_EQ(m.termCount(), static_cast<int>(expected.size()));
  for (std::size_t j = 0; j < expected.size(); ++j)
    EXPECT_NEAR(m.coefficients()[j + 1], expected[j], tolerance) << "a" << j + 1;
  for (int j = static_cast<int>(expected.size()) + 1; j < kMetalogSlots; ++j)
    EXPECT_EQ(m.coefficients()[j], 0.0);
  EXPECT_TRUE(std::isnan(m.coefficients()[0]));
}

// Equal values, or both NaN (an open side).
bool sameBound(double got, double expected) {
  // NaN does not equal itself, so an open side needs its own test. An infinite bound goes through
  // the first comparison: a fit given -kInf must report -kInf, not NaN.
  return got == expected || (std::isnan(got) && std::isnan(expected));
}

TEST(MetalogFit, OneToTenAtPlottingPositions) {
  std::vector<double> x;
  for (int i = 10; i >= 1; --i) x.push_back(i);  // any order
  CMetalog m;
  // Without given probabilities the fit has to rank the data itself. Pairing the positions with
  // the data as they come, largest first, would turn the slope into -1.735. The positions lie
  // symmetrically about 0.5, so a_1 is the plain mean, 5.5.
  ASSERT_TRUE(m.fit(2, 10, nullptr, x.data(), kNaN, kNaN, 0));
  expectCoefficients(m, {5.5, 1.73540635298138}, 1e-12);
  // The plotting positions are (r - 0.5) / n: 0.05 for the smallest datum.
  EXPECT_NEAR(m.quantile(0.05, nullptr), 5.5 + 1.73540635298138 * std::log(0.05 / 0.95), 1e-12);
}

// An infinite side counts as open, so the cases cover no transform, ln(x - lower) and -ln(upper -
// x). The coefficients belong to the transformed data: with lower bound 0, a_1 = 1.1122 stands for
// a median of e^1.1122, about 3.04.
TEST(MetalogFit, MatchesLeastSquaresWithEachTransform) {
  struct Case {
    int k;
    double lower, upper;
    std::vector<double> expected;
  } cases[] = {
      {3, kNaN, kNaN, {2.859542394795177, 1.1010007701439193, 0.7086926047622104}},
      {4,
       0,
       kNaN,
       {1.1122158472934003, 0.6900141081536864, -0.364862406589193, -1.511088491247452}},
      {5,
       -kInf,
       10,
       {-1.9697757260386677, 0.3072076447834381, 0.3651140006212229, -0.6885281103195622,
        -0.8459762547055887}},
      {2, -1, kInf, {1.3293675316062572, 0.28102625090896577}},
  };
  for (const Case &c : cases) {
    CMetalog m;
    ASSERT_TRUE(m.fit(c.k, static_cast<int>(kSkewedData.size()), nullptr, kSkewedData.data(),
                      c.lower, c.upper, 0))
        << c.k;
    expectCoefficients(m, c.expected, 1e-10);
    EXPECT_TRUE(sameBound(m.lowerBound(), c.lower)) << c.k;
    EXPECT_TRUE(sameBound(m.upperBound(), c.upper)) << c.k;
  }
}

TEST(MetalogFit, GivenProbabilitiesAndRidge) {
  const double p[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
  const double x[] = {-1.2, -0.5, -0.1, 0.2, 0.4, 0.7, 1.1, 1.6, 2.8};
  CMetalog plain;
  ASSERT_TRUE(plain.fit(4, 9, p, x, kNaN, kNaN, 0));
  expectCoefficients(
      plain, {0.4148593716206452, 1.663109277554394, 0.4207465883705428, -4.142068668632088},
      1e-10);
  // Level 10 adds 1e-8 5^9 to the diagonal of the normal matrix.
  CMetalog ridged;
  // The added weight is 1e-8 * 1953125, about 0.0195. L and p - 0.5 run nearly parallel over these
  // probabilities, so even this little moves their coefficients a lot: a_4 goes from -4.14 to
  // -0.90, while a_1 changes only in the third decimal.
  ASSERT_TRUE(ridged.fit(4, 9, p, x, kNaN, kNaN, 10));
  expectCoefficients(
      ridged, {0.41586396281509913, 1.0217971034641484, 0.41504355682586036, -0.8961102754391292},
      1e-10);
  EXPECT_EQ(ridged.ridgeLevel(), 10);
}

TEST(MetalogFit, PassesThroughKPoints) {
  const double p[] = {0.1, 0.35, 0.5, 0.8, 0.95};
  const double x[] = {1.0, 2.0, 2.5, 4.0, 6.0};
  CMetalog m;
  // With as many terms as points the least-squares residual is zero, so the quantile must return
  // the data themselves.
  ASSERT_TRUE(m.fit(5, 5, p, x, kNaN, kNaN, 0));
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(m.quantile(p[i], nullptr), x[i], 1e-9) << i;
}

TEST(MetalogFit, BadInputFailsBeforeAnythingIsStored) {
  const double x[] = {1, 2, 3, 4};
  const double zeroToOne[] = {0.0, 0.3, 0.6, 0.9};
  const double upToOne[] = {0.2, 0.4, 0.6, 1.0};
  const double withNaN[] = {1, kNaN, 3, 4};
  const double withInf[] = {1, 2, kInf, 4};
  const double onZero[] = {0, 1, 2, 3};
  struct Case {
    const char *what;
    int k, n;
    const double *p;
    const double *x;
    double lower, upper;
  } cases[] = {
      {"k 1", 1, 4, nullptr, x, kNaN, kNaN},
      {"k 17", 17, 20, nullptr, x, kNaN, kNaN},
      {"n < k", 5, 4, nullptr, x, kNaN, kNaN},
      {"no data", 2, 4, nullptr, nullptr, kNaN, kNaN},
      {"p 0", 2, 4, zeroToOne, x, kNaN, kNaN},
      {"p 1", 2, 4, upToOne, x, kNaN, kNaN},
      {"NaN datum", 2, 4, nullptr, withNaN, kNaN, kNaN},
      {"infinite datum", 2, 4, nullptr, withInf, kNaN, kNaN},
      {"datum on lower bound", 2, 4, nullptr, onZero, 0, kNaN},
      {"datum on upper bound", 2, 4, nullptr, x, kNaN, 4},
      {"lower = upper", 2, 4, nullptr, x, 0.5, 0.5},
  };
  // The "k 17" case claims 20 data but passes an array of four, so the term count must be refused
  // before the data are read.
  for (const Case &c : cases) {
    CMetalog m;
    const double a[] = {1, 1, 0};
    // Earlier coefficients, a bound and a term count are set first, so that the checks below can
    // tell kept fields from overwritten ones. Refused input drops the coefficients but keeps the
    // term count 3 and the bound 7, and the ridge level 2 is not stored.
    ASSERT_TRUE(m.setCoefficients(3, a, 7, kNaN));
    EXPECT_FALSE(m.fit(c.k, c.n, c.p, c.x, c.lower, c.upper, 2)) << c.what;
    EXPECT_EQ(m.coefficients(), nullptr) << c.what;
    EXPECT_EQ(m.termCount(), 3) << c.what;
    EXPECT_EQ(m.lowerBound(), 7) << c.what;
    EXPECT_EQ(m.ridgeLevel(), 0) << c.what;
  }
}

TEST(MetalogFit, DatumOnLowerBoundPassesOnceTheBoundMovesDown) {
  const double x[] = {0, 1, 2, 3, 5};
  CMetalog m;
  // The datum 0 now becomes ln(1.49e-8), about -18.02, which is finite; with the bound at 0 it
  // would be ln 0.
  EXPECT_TRUE(m.fit(2, 5, nullptr, x, -1.4901161193848e-8, kNaN, 0));
}

TEST(MetalogFit, NegativeDensityFailsLate) {
  struct Case {
    const char *what;
    int k;
    std::vector<double> p, x;
    double lower, upper;
  } cases[] = {
      {"decreasing data", 2, {0.25, 0.5, 0.75}, {3, 2, 1}, kNaN, kNaN},
      // The logit fit of six terms swings below zero slope in a tail.
      {"bounded six terms", 6, {}, kSkewedData, 0, 10},
  };
  // Here the input is valid and the fit fails only on its result; the decreasing data give a slope
  // of -1 / ln 3, about -0.91. By then the ridge level is stored, so it reads 1, and the term
  // count is reset to 0, unlike after refused input.
  for (const Case &c : cases) {
    CMetalog m;
    const int n = static_cast<int>(c.x.size());
    EXPECT_FALSE(m.fit(c.k, n, c.p.empty() ? nullptr : c.p.data(), c.x.data(), c.lower, c.upper, 1))
        << c.what;
    EXPECT_EQ(m.coefficients(), nullptr) << c.what;
    EXPECT_EQ(m.termCount(), 0) << c.what;
    EXPECT_EQ(m.ridgeLevel(), 1) << c.what;
    EXPECT_TRUE(std::isnan(m.quantile(0.5, nullptr))) << c.what;
  }
}

TEST(MetalogFit, DensityCheckDrawsThreeHundredProbes) {
  const double x[] = {1, 2, 3, 4, 5, 6, 7, 8};
  CMetalog fitted, reference;
  // Both generators start from the same seed, and the references point into the two objects. The
  // fit must go on using the object's own generator.
  CVariateGenerator &used = CMetalogTestAccess::seededGenerator(fitted, 42);
  CVariateGenerator &expected = CMetalogTestAccess::seededGenerator(reference, 42);
  ASSERT_TRUE(fitted.fit(3, 8, nullptr, x, kNaN, kNaN, 0));
  // Advancing the reference by 300 draws lines the two streams up again. The next draws agree only
  // if the fit used that many uniforms, so changing the number of probes shifts the later random
  // results of a seeded object.
  for (int i = 0; i < 300; ++i) expected.drawUniform(0.0, 1.0, false, -1.0, 0);
  EXPECT_EQ(used.drawUniform(0, 1, false, -1, 0), expected.drawUniform(0, 1, false, -1, 0));
}

TEST(MetalogFit, RefitReplacesCoefficientsAndBounds) {
  const double x[] = {1, 2, 3, 4, 5, 6, 7, 8};
  CMetalog m;
  ASSERT_TRUE(m.fit(4, 8, nullptr, x, 0, 10, 0));
  // The shorter refit must clear what the first one left: slot 3 goes back to zero and the lower
  // bound 0 to open.
  ASSERT_TRUE(m.fit(2, 8, nullptr, x, kNaN, kNaN, 0));
  EXPECT_EQ(m.termCount(), 2);
  EXPECT_TRUE(std::isnan(m.lowerBound()));
  EXPECT_EQ(m.coefficients()[3], 0.0);
}

TEST(MetalogSptFit, OpenTriplet) {
  CMetalog m;
  // The median lies halfway between low and high, so the skew coefficient a_3 is zero.
  ASSERT_TRUE(m.fitSpt(0.1, 10, 20, 30, kNaN, kNaN));
  EXPECT_TRUE(m.isSpt());
  // a = (median, (high - low) / (2 ln 9), 0)
  expectCoefficients(m, {20, 4.55119613313419, 0}, 1e-12);
  EXPECT_EQ(m.ridgeLevel(), 0);
}

TEST(MetalogSptFit, BandAndOrder) {
  // alpha 0.1, low 10, high 30: the median must lie in (13.33156, 26.66844).
  struct Case {
    double alpha, low, median, high;
    bool ok;
  } cases[] = {
      {0.1, 10, 13.3, 30, false},  {0.1, 10, 26.7, 30, false}, {0.1, 10, 13.332, 30, true},
      {0.1, 10, 26.668, 30, true}, {0.0, 10, 20, 30, false},   {0.5, 10, 20, 30, false},
      {0.1, 20, 20, 30, false},    {0.1, 10, 30, 30, false},   {kNaN, 10, 20, 30, false},
  };
  // The band starts about 0.166578 of the width inside each end: 10 + 0.166578 * 20 = 13.33156.
  // The other refusals are the limits themselves: alpha 0 or 0.5, and a median equal to low or
  // high.
  for (const Case &c : cases) {
    CMetalog m;
    EXPECT_EQ(m.fitSpt(c.alpha, c.low, c.median, c.high, kNaN, kNaN), c.ok)
        << c.alpha << " " << c.median;
    if (!c.ok) {
      EXPECT_EQ(m.coefficients(), nullptr);
    }
  }
}

TEST(MetalogSptFit, UpperBoundAloneIsFittedOpen) {
  // The open band of (1, ?, 4) at alpha 0.1 is 1.499734 .. 3.500266.
  struct Case {
    double median;
    bool ok;
  } cases[] = {{2, true}, {1.55, true}, {1.4997, false}, {3.5003, false}};
  // The bound 10 is dropped whether or not the fit succeeds, so the plain band and the
  // untransformed coefficients apply.
  for (const Case &c : cases) {
    CMetalog m;
    EXPECT_EQ(m.fitSpt(0.1, 1, c.median, 4, kNaN, 10), c.ok) << c.median;
    EXPECT_TRUE(std::isnan(m.upperBound()));
    EXPECT_TRUE(std::isnan(m.lowerBound()));
    if (c.ok) {
      // For median 2 this gives a_2 = 0.6827 and a_3 = 0.5689. At p = 0.1, where L = -ln 9, the
      // terms are 2 - 1.5 + 0.5 = 1, the low value; at 0.9 they are 2 + 1.5 + 0.5 = 4.
      const double lambda = std::log(9.0);
      expectCoefficients(m, {c.median, 3 / (2 * lambda), (5 - 2 * c.median) / (0.8 * lambda)},
                         1e-12);
    }
  }
}

TEST(MetalogSptFit, BoundedBandsAfterTheTransform) {
  // Band ends: the open band of the transformed triplet, mapped back.
  struct Case {
    double lower, upper, bandLow, bandHigh;
  } cases[] = {
      {0, kNaN, 2.6149477832089687, 7.648336279761855},
      {0, 20, 2.7618711960580438, 8.190113441419841},
  };
  // With lower bound 0 the triplet's ends become ln 2 = 0.6931 and ln 10 = 2.3026. The band starts
  // 0.166578 of that width inside, at 0.9612, and e^0.9612 = 2.6149. Medians 1e-6 to either side
  // of each end pin the band down.
  for (const Case &c : cases) {
    for (double median :
         {c.bandLow - 1e-6, c.bandLow + 1e-6, c.bandHigh - 1e-6, c.bandHigh + 1e-6}) {
      const bool inside = median > c.bandLow && median < c.bandHigh;
      CMetalog m;
      EXPECT_EQ(m.fitSpt(0.1, 2, median, 10, c.lower, c.upper), inside) << c.upper << " " << median;
      // A bounded triplet has no coefficients even when the fit succeeds; quantileSpt works
      // without them. The bounds are stored for a refused median too.
      EXPECT_EQ(m.coefficients(), nullptr);
      EXPECT_EQ(m.lowerBound(), c.lower);
      if (std::isfinite(c.upper)) {
        EXPECT_EQ(m.upperBound(), c.upper);
      }
      if (inside) {
        EXPECT_NEAR(m.quantileSpt(0.5, nullptr), median, 1e-9);
      }
    }
  }
  // The low value -1 lies below the bound 0, so its logarithm does not exist.
  CMetalog below;
  EXPECT_FALSE(below.fitSpt(0.1, -1, 3, 10, 0, kNaN));
}

TEST(MetalogConstrainedFitEntry, FeasibleLeastSquaresIsCut) {
  // Data on Q = 2.7182818 + 0.5 L: feasible, so no program is needed; the
  // coefficients come cut toward zero to six decimals.
  const double p[] = {0.1, 0.3, 0.5, 0.7, 0.9};
  std::vector<double> x;
  for (double y : p) x.push_back(2.7182818 + 0.5 * std::log(y / (1 - y)));
  CMetalog m;
  // Rounding would give 2.718282 for the first coefficient, so the expected 2.718281 tells a cut
  // from a rounding.
  ASSERT_TRUE(m.fitConstrained(2, 5, p, x.data()));
  expectCoefficients(m, {2.718281, 0.5}, 1e-15);
  // k = 4 with a negative u coefficient: the third coefficient cut too.
  std::vector<double> x4;
  for (double y : p) x4.push_back(1.0 + 0.75 * std::log(y / (1 - y)) - 0.1234567 * (y - 0.5));
  CMetalog m4;
  ASSERT_TRUE(m4.fitConstrained(4, 5, p, x4.data()));
  // Cut toward zero: at most 1e-6 below the fitted value, on a multiple of
  // 1e-6.
  const double fitted[] = {1.0, 0.75, 0.0, -0.1234567};
  // A coefficient fitted a hair below 0.75 is cut to 0.749999, so a window is checked instead of
  // one value.
  for (int j = 0; j < 4; ++j) {
    const double got = m4.coefficients()[j + 1];
    EXPECT_LE(std::fabs(got), std::fabs(fitted[j]) + 1e-12) << j;
    EXPECT_GE(std::fabs(got), std::fabs(fitted[j]) - 1e-6 - 1e-12) << j;
    EXPECT_NEAR(got * 1e6, std::round(got * 1e6), 1e-6) << j;
  }
  // Cutting toward zero differs from rounding down here, which would give -0.123457.
  EXPECT_EQ(m4.coefficients()[4], -0.123456);
  EXPECT_TRUE(std::isnan(m4.lowerBound()));
}

TEST(MetalogConstrainedFitEntry, RefusesBadInputAndDropsOldCoefficients) {
  const double x[] = {1, 2, 3, 4};
  const double badP[] = {0.2, 0.4, 0.6, 1.0};
  const double withNaN[] = {1, 2, kNaN, 4};
  struct Case {
    const char *what;
    int k, n;
    const double *p;
    const double *x;
  } cases[] = {{"k 1", 1, 4, nullptr, x},   {"k 17", 17, 20, nullptr, x},
               {"n < k", 5, 4, nullptr, x}, {"no data", 2, 4, nullptr, nullptr},
               {"p 1", 2, 4, badP, x},      {"NaN datum", 2, 4, nullptr, withNaN}};
  // Unlike fit, the constrained fit resets the term count to 0 when it refuses its input.
  for (const Case &c : cases) {
    CMetalog m;
    const double a[] = {1, 1};
    ASSERT_TRUE(m.setCoefficients(2, a, kNaN, kNaN));
    EXPECT_FALSE(m.fitConstrained(c.k, c.n, c.p, c.x)) << c.what;
    EXPECT_EQ(m.coefficients(), nullptr) << c.what;
    EXPECT_EQ(m.termCount(), 0) << c.what;
  }
}

TEST(MetalogConstrainedFitEntry, InfeasibleLeastSquaresIsHeldToAPositiveSlope) {
  // The decreasing data need a quadratic program: the fit keeps the slope
  // term at its least, 1e-5.
  const double p[] = {0.25, 0.5, 0.75};
  const double x[] = {3, 2, 1};
  CMetalog m;
  // Plain least squares would give the slope -0.91. The values of L sum to zero over these
  // probabilities, so holding the slope at its limit leaves a_1 at the mean, 2.
  ASSERT_TRUE(m.fitConstrained(2, 3, p, x));
  ASSERT_EQ(m.termCount(), 2);
  EXPECT_NEAR(m.coefficients()[1], 2, 1e-6);
  EXPECT_NEAR(m.coefficients()[2], 1e-5, 1e-6);
}

}  // namespace
}  // namespace kelvo
