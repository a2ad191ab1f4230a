/*
 * Evaluates metalogs with known coefficients or a known triplet and checks quantile, density and
 * cdf against closed forms, difference quotients and each other. The general, unbounded and
 * triplet forms have their own methods, and a cdf asked of the wrong form answers NaN. Evaluation
 * can change the object: a non-positive density drops the coefficients, and the unbounded quantile
 * cuts them to six decimals. The order of calls on one object therefore matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/distributions/metalog/MetalogTestAccess.h"

namespace kelvo {
namespace {

// Within the root finder's tolerance of 6e-9 p + 1.5e-8.
constexpr double kRootTolerance = 1.5e-8;

std::unique_ptr<CMetalog> makeQuantileMetalog(std::initializer_list<double> a, double lower = kNaN,
                                              double upper = kNaN) {
  auto m = std::make_unique<CMetalog>();
  // An ASSERT cannot be used in a function that returns a value, so a refused setup is reported
  // here but the object is still handed back.
  EXPECT_TRUE(m->setCoefficients(static_cast<int>(a.size()), a.begin(), lower, upper));
  return m;
}

TEST(MetalogQuantile, LogisticQuantileAndDensity) {
  auto m = makeQuantileMetalog({0, 1});
  double d = kNaN;
  EXPECT_EQ(m->quantile(0.5, &d), 0);
  EXPECT_EQ(d, 0.25);
  EXPECT_NEAR(m->quantile(0.3, &d), std::log(0.3 / 0.7), 1e-15);
  EXPECT_NEAR(d, 0.3 * 0.7, 1e-15);
  // Without bounds, p = 0 and p = 1 have no finite quantile. A refused p must also overwrite the
  // density, so that no value from an earlier call survives in d.
  for (double p : {0.0, 1.0, -0.1, 1.1, kNaN}) {
    EXPECT_TRUE(std::isnan(m->quantile(p, &d))) << p;
    EXPECT_TRUE(std::isnan(d));
    EXPECT_TRUE(std::isnan(m->quantileUnbounded(p, nullptr))) << p;
  }
}

TEST(MetalogQuantile, DensityAgreesWithSlopeOfSixteenTerms) {
  auto m = makeQuantileMetalog({0.5, 1.0, 0.2, 0.3, -0.1, 0.05, 0.04, -0.03, 0.02, 0.01, -0.02,
                                0.015, 0.01, -0.01, 0.005, 0.004});
  for (double p : {0.05, 0.3, 0.5, 0.8}) {
    const double h = 1e-6;
    // The density is the reciprocal of the quantile's slope, so its product with a central
    // difference must be 1.
    const double slope = (m->quantile(p + h, nullptr) - m->quantile(p - h, nullptr)) / (2 * h);
    double d = kNaN;
    m->quantile(p, &d);
    EXPECT_NEAR(d * slope, 1.0, 1e-7) << p;
  }
}

// Slopes with a zero or infinite part: a_2 = 0 makes the first part 0, a
// slope summing to 0 gives an infinite density (hand values).
TEST(MetalogQuantile, ZeroAndInfiniteSlopePartsPassThrough) {
  // For {0, 0, 0, 2} the quantile is 2 (p - 0.5), with slope 2 and density 0.5. For {0, 1, 0, -4}
  // at p = 0.5 the slope is 1 / 0.25 - 4 = 0, so the density is infinite, and that is not refused
  // as non-positive.
  const struct {
    std::initializer_list<double> a;
    double p, density;
  } cases[] = {
      {{0, 0, 0, 2}, 0.3, 0.5},
      {{0, 0, 0, 2, 0}, 0.5, 0.5},
      {{0, 1, 0, -4}, 0.5, kInf},
      {{0, 1, 0, -4, 3}, 0.5, kInf},
      {{0, 0, 1}, 0.5, kInf},
  };
  for (const auto& c : cases) {
    auto m = makeQuantileMetalog(c.a);
    double d = kNaN;
    m->quantile(c.p, &d);
    EXPECT_EQ(d, c.density) << c.a.size() << " terms at " << c.p;
  }
}

TEST(MetalogQuantile, BoundedEndsAndTransforms) {
  auto lower = makeQuantileMetalog({0, 1}, 0, kNaN);
  double d = kNaN;
  EXPECT_EQ(lower->quantile(0, &d), 0);
  EXPECT_EQ(d, 0);
  // The open side still has no end value. This refusal concerns p alone, so the coefficients must
  // survive it, as checked below.
  EXPECT_TRUE(std::isnan(lower->quantile(1, &d)));
  EXPECT_TRUE(std::isnan(d));
  // Q = e^L = p / (1 - p), density (1 - p)^2.
  EXPECT_NEAR(lower->quantile(0.25, &d), 1.0 / 3, 1e-15);
  EXPECT_NEAR(d, 0.5625, 1e-15);
  EXPECT_NE(lower->coefficients(), nullptr);

  auto upper = makeQuantileMetalog({0, 1}, kNaN, 10);
  EXPECT_EQ(upper->quantile(1, &d), 10);
  EXPECT_EQ(d, 0);
  // The exact value is about 10 - 1e-9: close to the bound, but it must not be rounded onto it.
  const double nearTop = upper->quantile(1 - 1e-9, nullptr);
  EXPECT_LT(nearTop, 10);
  EXPECT_GT(nearTop, 10 - 1e-8);
  // Q = 10 - (1 - p) / p, density p^2.
  EXPECT_NEAR(upper->quantile(0.25, &d), 7, 1e-14);
  EXPECT_NEAR(d, 0.0625, 1e-15);

  auto both = makeQuantileMetalog({0, 1}, 2, 6);
  EXPECT_EQ(both->quantile(0, nullptr), 2);
  EXPECT_EQ(both->quantile(1, nullptr), 6);
  EXPECT_NEAR(both->quantile(0.5, &d), 4, 1e-15);
  // Q = 2 + 4 p: a uniform density of 1/4.
  EXPECT_NEAR(both->quantile(0.3, &d), 3.2, 1e-14);
  EXPECT_NEAR(d, 0.25, 1e-15);
  EXPECT_TRUE(std::isnan(both->quantile(1.5, nullptr)));
}

TEST(MetalogQuantile, NonPositiveDensityDropsTheCoefficients) {
  auto kept = makeQuantileMetalog({0, -1});
  // The slope at 0.5 is -1 / 0.25 = -4, yet the sign is not looked at when no density is asked
  // for: the quantile is returned and the coefficients stay.
  EXPECT_EQ(kept->quantile(0.5, nullptr), 0);
  EXPECT_NE(kept->coefficients(), nullptr);

  // Asking for the density brings out the negative sign and empties the object, so later quantiles
  // are NaN even without a density. Each pass therefore needs a new object.
  for (bool parity : {false, true}) {
    auto m = makeQuantileMetalog({0, -1});
    double d = 0;
    const double q = parity ? m->quantileUnbounded(0.5, &d) : m->quantile(0.5, &d);
    EXPECT_TRUE(std::isnan(q));
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(m->coefficients(), nullptr);
    EXPECT_EQ(m->termCount(), 0);
    EXPECT_TRUE(std::isnan(m->quantile(0.3, nullptr)));
    EXPECT_TRUE(std::isnan(m->quantileUnbounded(0.3, nullptr)));
  }
}

TEST(MetalogQuantile, ParityQuantileRefusesBoundsAndCutsCoefficients) {
  auto bounded = makeQuantileMetalog({0, 1}, 0, kNaN);
  EXPECT_TRUE(std::isnan(bounded->quantileUnbounded(0.5, nullptr)));

  auto m = makeQuantileMetalog({0.1234567, 1});
  // mean2 is read before and after, because quantileUnbounded rewrites the stored coefficients:
  // 0.1234567 becomes 0.123456 for later calls too.
  EXPECT_EQ(m->mean2(), 0.1234567);
  double d = kNaN;
  EXPECT_NEAR(m->quantileUnbounded(0.5, &d), 0.123456, 1e-15);
  EXPECT_EQ(d, 0.25);
  EXPECT_EQ(m->coefficients()[1], 0.123456);
  EXPECT_EQ(m->mean2(), 0.123456);
}

TEST(MetalogQuantile, SptTriplet) {
  CMetalog m;
  CMetalogTestAccess::setSpt(m, 0.1, 1, 2, 4, kNaN, kNaN);
  EXPECT_TRUE(m.isSpt());
  EXPECT_NEAR(m.quantileSpt(0.1, nullptr), 1, 1e-15);
  EXPECT_NEAR(m.quantileSpt(0.5, nullptr), 2, 1e-15);
  EXPECT_NEAR(m.quantileSpt(0.9, nullptr), 4, 1e-15);
  double d = kNaN;
  m.quantileSpt(0.3, &d);
  const double h = 1e-6;
  EXPECT_NEAR(d * (m.quantileSpt(0.3 + h, nullptr) - m.quantileSpt(0.3 - h, nullptr)) / (2 * h), 1,
              1e-7);
  EXPECT_TRUE(std::isnan(m.quantileSpt(0, &d)));
  EXPECT_TRUE(std::isnan(d));

  // fitSpt refuses alpha 0, so the triplet is set directly; the quantile must then answer NaN by
  // itself.
  CMetalogTestAccess::setSpt(m, 0, 1, 2, 4, kNaN, kNaN);
  EXPECT_TRUE(std::isnan(m.quantileSpt(0.5, nullptr)));
}

TEST(MetalogQuantile, BoundedSptKeepsItsTriplet) {
  struct Case {
    double lower, upper;
  } cases[] = {{kNaN, 10}, {0, kNaN}, {0, 10}};
  for (const Case& c : cases) {
    CMetalog m;
    CMetalogTestAccess::setSpt(m, 0.1, 1, 2, 4, c.lower, c.upper);
    EXPECT_NEAR(m.quantileSpt(0.1, nullptr), 1, 1e-14);
    EXPECT_NEAR(m.quantileSpt(0.5, nullptr), 2, 1e-14);
    EXPECT_NEAR(m.quantileSpt(0.9, nullptr), 4, 1e-14);
    double d = kNaN;
    m.quantileSpt(0.3, &d);
    const double h = 1e-6;
    EXPECT_NEAR(d * (m.quantileSpt(0.3 + h, nullptr) - m.quantileSpt(0.3 - h, nullptr)) / (2 * h),
                1, 1e-7);
    // Only a finite bound gives the quantile a value at that end.
    if (std::isfinite(c.lower)) {
      EXPECT_EQ(m.quantileSpt(0, nullptr), c.lower);
    }
    if (std::isfinite(c.upper)) {
      EXPECT_EQ(m.quantileSpt(1, nullptr), c.upper);
    }
  }
  CMetalog upper;
  // fitSpt drops an upper bound given alone, so this form is set directly. The triplet becomes -ln
  // 9, -ln 8, -ln 6, which makes a_2 = ln 1.5 / (2 ln 9). At the median the transformed slope is 4
  // a_2, and mapping back multiplies it by 10 - 2 = 8; the density is the reciprocal.
  CMetalogTestAccess::setSpt(upper, 0.1, 1, 2, 4, kNaN, 10);
  double d = kNaN;
  EXPECT_NEAR(upper.quantileSpt(0.5, &d), 2, 4e-15);
  // ln 9 / (16 ln 1.5)
  EXPECT_NEAR(d, 0.338688911418932, 1e-15);
  EXPECT_EQ(upper.quantileSpt(1, &d), 10);
  EXPECT_EQ(d, 0);
}

TEST(MetalogQuantile, CdfInvertsTheQuantile) {
  auto m = makeQuantileMetalog({0.5, 1.0, 0.2, 0.3, -0.1});
  const double x = m->quantile(0.3, nullptr);
  EXPECT_NEAR(m->cdf(x), 0.3, kRootTolerance);
  EXPECT_NEAR(m->cdfUnbounded(x), 0.3, kRootTolerance);
  double d = kNaN;
  m->quantile(0.3, &d);
  // The density is taken at a probability found by the root search, so it carries that error and
  // gets a wider tolerance.
  EXPECT_NEAR(m->pdf(x), d, 1e-6);

  auto bounded = makeQuantileMetalog({0, 1}, 2, 6);
  // At or beyond a bound the answer is exactly 0 or 1, without the root finder's error. Inside,
  // cdf(3.2) is (3.2 - 2) / 4 = 0.3.
  EXPECT_EQ(bounded->cdf(2), 0);
  EXPECT_EQ(bounded->cdf(1), 0);
  EXPECT_EQ(bounded->cdf(6), 1);
  EXPECT_EQ(bounded->pdf(1), 0);
  EXPECT_EQ(bounded->pdf(7), 0);
  EXPECT_NEAR(bounded->cdf(3.2), 0.3, kRootTolerance);
  EXPECT_NEAR(bounded->pdf(3.2), 0.25, 1e-9);

  CMetalog spt;
  CMetalogTestAccess::setSpt(spt, 0.1, 1, 2, 4, kNaN, kNaN);
  EXPECT_NEAR(spt.cdfSpt(4), 0.9, kRootTolerance);
  EXPECT_GT(spt.pdfSpt(2), 0);
}

TEST(MetalogQuantile, CdfRefusesOtherFormsTailsAndNonFiniteValues) {
  auto m = makeQuantileMetalog({0, 1});
  CMetalog spt;
  CMetalogTestAccess::setSpt(spt, 0.1, 1, 2, 4, kNaN, kNaN);
  const double values[] = {m->cdfSpt(0), m->pdfSpt(0), spt.cdf(2), spt.cdfUnbounded(2), spt.pdf(2),
                           spt.pdfUnbounded(2),
                           // Beyond the probabilities searched: far tails are NaN, not 0 or 1.
                           m->cdf(-100), m->cdf(100), m->pdf(-100), m->cdfUnbounded(100),
                           m->cdf(kNaN), m->cdf(kInf), m->pdf(-kInf), m->pdfUnbounded(kNaN)};
  for (double v : values) EXPECT_TRUE(std::isnan(v));
  // The refusals above must leave the coefficients in place. Had one call dropped them, the NaN of
  // the calls after it would prove nothing.
  EXPECT_NE(m->coefficients(), nullptr);
}

}  // namespace
}  // namespace kelvo
