/*
 * Draws large samples from the gamma and beta type families and holds their mean and variance
 * against the moments the classes report, or against hand-derived ones for the double triangular.
 * Further tests check that truncated draws keep to their window and that extreme parameters still
 * give usable answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/NonFinite.h"
#include "support/SamplingDraws.h"
#include "tests/kelvomod/distributions/families/GammaBetaFactory.h"

namespace kelvo {
namespace {

// 10^6 (fewer under AddressSanitizer).
constexpr int kSamplingDraws = test::samplingDraws(1000000);

// The mean and variance of one class's draws against the given moments,
// within five standard errors (the variance's from the sample's fourth
// central moment).
void expectDrawMoments(CDist& d, double mean, double variance, const std::string& label) {
  // The fixed seed makes a failure repeatable, so a five-error bound that passes once does not
  // fail by chance on a later run.
  d.generator->reset(20260417, generator::mrg32k3a, 0, 100);
  double sum = 0.0;
  double sumSq = 0.0;
  std::vector<double> draws(kSamplingDraws);
  for (int i = 0; i < kSamplingDraws; ++i) {
    draws[i] = d.sample(-1.0);
    // In a helper this assertion returns from the helper alone; the calling loop goes on with its
    // next family.
    ASSERT_TRUE(std::isfinite(draws[i])) << label;
    sum += draws[i];
  }
  const double m = sum / kSamplingDraws;
  double m4 = 0.0;
  // The deviations need the finished mean, which is why the draws are stored and passed over
  // twice. Summing raw squares instead would lose digits when the mean is large against the
  // spread.
  for (int i = 0; i < kSamplingDraws; ++i) {
    const double dev = draws[i] - m;
    sumSq += dev * dev;
    m4 += dev * dev * dev * dev;
  }
  const double v = sumSq / (kSamplingDraws - 1);
  m4 /= kSamplingDraws;
  EXPECT_NEAR(m, mean, 5.0 * std::sqrt(v / kSamplingDraws)) << label;
  // The squared standard error of a sample variance is about (m4 - v^2) / n. For normal data m4 =
  // 3 v^2, so 10^6 draws give an error near 0.0014 v and a tolerance near 0.7 percent.
  EXPECT_NEAR(v, variance, 5.0 * std::sqrt((m4 - v * v) / kSamplingDraws)) << label;
}

struct SamplingCase {
  const char* family;
  double params[4];
};

TEST(GammaBetaSampling, DrawsMatchTheMoments) {
  // The tolerance on the variance needs a finite fourth moment, so the heavy-tailed rows keep well
  // above that limit: Student has 10 degrees of freedom where more than 4 are needed.
  const SamplingCase cases[] = {
      {"gamma", {2.0, 1.5}},          {"erlang", {3.0, 2.0}},
      {"chiSq", {4.0}},               {"expo", {2.0}},
      {"beta", {2.0, 5.0}},           {"betaGeneral", {2.0, 3.0, -1.0, 4.0}},
      {"pert", {0.0, 1.0, 10.0}},     {"betaSubj", {0.0, 2.0, 3.0, 10.0}},
      {"pearson5", {10.0, 100.0}},    {"pearson6", {2.0, 12.0, 3.0}},
      {"f", {5.0, 20.0}},             {"student", {10.0}},
      {"kumaraswamy", {2.0, 3.0, 0.0, 10.0}}, {"reciprocal", {1.0, 10.0}},
  };
  for (const auto& c : cases) {
    auto d = test::makeGammaBetaFamily(c.family, c.params);
    expectDrawMoments(*d, d->mean(), d->variance(), c.family);
  }
}

// The double triangular reports no variance; its moments from the two
// triangles: X = min + L sqrt(U) below likely, max - H sqrt(U) above.
TEST(GammaBetaSampling, DoubleTriangularDrawsMatchTheTriangles) {
  // Here l = 2 and h = 8. The mean is 0.8 * 4/3 + 0.2 * 14/3 = 2, the second moment 0.8 * 2 + 0.2
  // * 76/3 = 20/3, and the variance 20/3 - 4 = 8/3.
  const double lo = 0.0, likely = 2.0, hi = 10.0, prob = 0.8;
  const double l = likely - lo, h = hi - likely;
  const double mean = prob * (lo + 2.0 * l / 3.0) + (1.0 - prob) * (hi - 2.0 * h / 3.0);
  const double second = prob * (lo * lo + 4.0 * lo * l / 3.0 + l * l / 2.0) +
                        (1.0 - prob) * (hi * hi - 4.0 * hi * h / 3.0 + h * h / 2.0);
  CDblTriangDist d(lo, likely, hi, prob);
  EXPECT_DOUBLE_EQ(d.mean(), mean);
  expectDrawMoments(d, mean, second - mean * mean, "dblTriang");
}

TEST(GammaBetaSampling, TruncatedDrawsStayInside) {
  CGammaDist gamma(4.0, 1.0);
  gamma.truncLower = 2.0;
  gamma.truncUpper = 3.0;
  CStudentDist student(5.0);
  student.truncLower = -1.0;
  student.truncUpper = 1.0;
  for (int i = 0; i < kSamplingDraws; ++i) {
    const double g = gamma.sample(-1.0);
    ASSERT_TRUE(g >= 2.0 && g <= 3.0) << g;
    const double t = student.sample(-1.0);
    ASSERT_TRUE(t >= -1.0 && t <= 1.0) << t;
  }
}

// Shapes near 0 or huge and NaN parameters give a number or NaN, never a
// hang or a crash, in every operation.
TEST(GammaBetaSampling, ExtremeParametersGiveAValueOrNaN) {
  const char* families[] = {"gamma", "erlang", "chiSq", "expo", "beta", "betaGeneral",
                            "pert", "betaSubj", "pearson5", "pearson6", "f", "student",
                            "dblTriang", "kumaraswamy", "reciprocal"};
  for (const char* family : families) {
    for (double v : {1e-300, 1e300, kNaN}) {
      // Four copies serve the longest parameter list. They also make bounds coincide, so that
      // minimum, likely value and maximum of a pert are the same number.
      const double p[] = {v, v, v, v};
      auto d = test::makeGammaBetaFamily(family, p);
      for (double x : {0.5, 2.0}) {
        (void)d->pdf(x);
        const double f = d->cdf(x);
        EXPECT_TRUE(std::isnan(f) || (f >= 0.0 && f <= 1.0)) << family << " " << v;
      }
      (void)d->inverseCdf(0.5);
      (void)d->sample(0.5);
      (void)d->sample(kNaN);
      (void)d->mean();
      (void)d->variance();
      (void)d->kurtosis();
      // A NaN parameter has to be rejected by isValid; for the tiny and huge values either answer
      // is accepted.
      if (std::isnan(v)) {
        EXPECT_FALSE(d->isValid()) << family;
      }
    }
  }
}

}  // namespace
}  // namespace kelvo
