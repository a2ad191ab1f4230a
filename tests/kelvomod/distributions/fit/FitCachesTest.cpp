/*
 * Checks two caches that keep the last chosen distribution and choose again only when their input
 * differs. One is keyed by the data values, the other by four moments. In both, the change query
 * also stores what it was given, so asking twice with the same input gives true and then false. A
 * failed choice is remembered as well and leaves no distribution behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/distributions/families/CNormalDist.h"
#include "kelvomod/distributions/fit/DataFitCache.h"
#include "kelvomod/distributions/fit/MomentFitCache.h"

namespace kelvo {
namespace {

// The last argument leaves out the metalogs, as the full-set test shows by passing both values.
bool fitData(DataFitCache& cache, const std::vector<double>& values) {
  return cache.fit(static_cast<std::int32_t>(values.size()), values.data(), true,
                   fit_criterion::chiSquare, true);
}

TEST(DataFitCacheTest, RefitsOnlyWhenTheDataChange) {
  DataFitCache cache;
  ASSERT_TRUE(fitData(cache, {1, 5, 6}));
  const CDist* first = cache.best();
  ASSERT_NE(first, nullptr);
  // Copied now, because the refit below may destroy the distribution that first points to.
  const double firstScore = first->fit.kolmogorovSmirnov;
  ASSERT_TRUE(fitData(cache, {1, 5, 6}));
  EXPECT_EQ(cache.best(), first);  // same data: the same distribution
  // Same mean (4) and variance (7), opposite skew: a new fit, the one that
  // a fresh cache makes.
  ASSERT_TRUE(fitData(cache, {2, 3, 7}));
  DataFitCache fresh;
  ASSERT_TRUE(fitData(fresh, {2, 3, 7}));
  EXPECT_EQ(cache.best()->kind, fresh.best()->kind);
  EXPECT_EQ(cache.best()->fit.kolmogorovSmirnov, fresh.best()->fit.kolmogorovSmirnov);
  EXPECT_NE(cache.best()->fit.kolmogorovSmirnov, firstScore);
  // Each temporary vector ends with its statement, so the second call can only give false if the
  // cache holds its own copy of the values.
  EXPECT_TRUE(cache.dataChanged(4, std::vector<double>{2, 3, 7, 7}.data()));
  EXPECT_FALSE(cache.dataChanged(4, std::vector<double>{2, 3, 7, 7}.data()));
}

TEST(DataFitCacheTest, BadDataGivesFalseAndKeepsNoOldFit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> cases[] = {{}, {2}, {1, nan, 3}, {1, 2, inf}, {5, 5, 5, 5}};
  for (const auto& values : cases) {
    DataFitCache cache;
    ASSERT_TRUE(fitData(cache, {1, 5, 6}));
    EXPECT_FALSE(fitData(cache, values)) << values.size();
    // For no value or a single one, only the false result is promised; from two values on, the
    // earlier fit must be gone too.
    if (values.size() > 1) {
      EXPECT_EQ(cache.best(), nullptr);
      EXPECT_FALSE(fitData(cache, values));  // asked again: still nothing
    }
  }
  DataFitCache cache;
  // A null pointer is refused even with a count of 3.
  EXPECT_FALSE(cache.fit(3, nullptr, true, 0, true));
}

TEST(DataFitCacheTest, FullSetWithMetalogs) {
  const std::vector<double> values = {2.141, 3.008, 7.561, 4.524, 1.368, 2.043, 6.79,  0.847,
                                      9.02,  5.244, 0.704, 5.661, 4.999, 4.923, 1.722, 2.685};
  DataFitCache withMetalogs;
  // The metalogs only add candidates, so the best D can stay equal or fall.
  ASSERT_TRUE(withMetalogs.fit(16, values.data(), true, 0, false));
  DataFitCache without;
  ASSERT_TRUE(without.fit(16, values.data(), true, 0, true));
  EXPECT_LE(withMetalogs.best()->fit.kolmogorovSmirnov, without.best()->fit.kolmogorovSmirnov);
}

TEST(MomentFitCacheTest, ChoosesNormalOrLogNormal) {
  const struct {
    double mean, stdev, skewness, kurtosis;
    // Also serves as the expected result of fit(), through kind != 0.
    DistKind kind;  // 0: no fit
    double p1, p2;  // mu and sigma of the chosen distribution
  } cases[] = {
      {10, 2, 0, 3, dist_kind::normal, 10, 2},
      {10, 2, 0.05, 3.05, dist_kind::normal, 10, 2},
      // Mean 1 and stdev 0.5: w = 1.25, skewness (w + 2) sqrt(w - 1), kurtosis
      // w^4 + 2w^3 + 3w^2 - 3.
      {1, 0.5, 1.625, 8.03515625, dist_kind::logNormal, -0.5 * std::log(1.25),
       std::sqrt(std::log(1.25))},
      {10, 2, 0, 4, 0, 0, 0},                 // no log-normal has skewness near 0
      {-1, 0.5, 1.625, 8.03515625, 0, 0, 0},  // the log-normal needs a positive mean
      {10, 0, 0, 3, 0, 0, 0},                 // no spread
      {10, 2, 0, 1, 0, 0, 0},                 // kurtosis not above 1
      {10, 2, 2, 4.5, 0, 0, 0},               // kurtosis below 1 + skewness^2
      {std::numeric_limits<double>::infinity(), 2, 0, 3, 0, 0, 0},
  };
  // The kurtosis bound in numbers: skewness 2 needs at least 1 + 4 = 5, so 4.5 belongs to no
  // distribution.
  for (const auto& c : cases) {
    MomentFitCache cache;
    const bool fitted = cache.fit(c.mean, c.stdev, c.skewness, c.kurtosis);
    EXPECT_EQ(fitted, c.kind != 0) << c.mean << " " << c.kurtosis;
    if (!fitted) {
      EXPECT_EQ(cache.fitted(), nullptr);
      continue;
    }
    ASSERT_EQ(cache.fitted()->kind, c.kind);
    double params[2] = {0, 0};
    // getParams gives the mean and deviation for both families. The log-normal case returns 1 and
    // 0.5 here, while its mu and sigma are about -0.112 and 0.472.
    cache.fitted()->getParams(params);
    EXPECT_NEAR(params[0], c.mean, 1e-12);
    EXPECT_NEAR(params[1], c.stdev, 1e-12);
    if (c.kind == dist_kind::logNormal) {
      // The static cast relies on the kind asserted above.
      const auto& logNormal = static_cast<const CLogNormalDist&>(*cache.fitted());
      EXPECT_NEAR(logNormal.mu, c.p1, 1e-14);
      EXPECT_NEAR(logNormal.sigma, c.p2, 1e-14);
    }
  }
}

TEST(MomentFitCacheTest, SameMomentsChooseOnce) {
  MomentFitCache cache;
  ASSERT_TRUE(cache.fit(10, 2, 0, 3));
  const CDist* chosen = cache.fitted();
  EXPECT_FALSE(cache.momentsChanged(10, 2, 0, 3));
  ASSERT_TRUE(cache.fit(10, 2, 0, 3));
  // The same pointer shows that the second call kept the distribution instead of choosing again.
  EXPECT_EQ(cache.fitted(), chosen);
  // A failed choice is not tried again either, and new moments drop the old.
  EXPECT_FALSE(cache.fit(10, 2, 0, 4));
  EXPECT_FALSE(cache.fit(10, 2, 0, 4));
  EXPECT_TRUE(cache.momentsChanged(10, 2, 0, 3));
  // momentsChanged stores the moments without choosing: these would give a normal, yet nothing is
  // fitted until fit() is called.
  EXPECT_EQ(cache.fitted(), nullptr);
}

}  // namespace
}  // namespace kelvo
