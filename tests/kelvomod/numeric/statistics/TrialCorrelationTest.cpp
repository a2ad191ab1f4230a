/*
 * Checks Pearson, Kendall and Spearman correlation, and the midranking helper rankWithTies, on
 * small samples with hand-derived results and on the shared 40-value sample with R's results.
 * Kendall is tested by its pair counts, including ties and NaN. The ranking tests pin down a
 * layout that callers must follow: values sorted ascending from index 1, with index 0 as a
 * placeholder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialCorrelation.h"
#include "tests/kelvomod/numeric/statistics/StatisticsGolden.h"

namespace kelvo {
namespace {

TEST(TrialCorrelation, PearsonOfALineIsOne) {
  const double x[] = {0.0, 1.0, 2.0, 3.0};
  const double y[] = {0.0, 2.0, 4.0, 6.0};
  // Three pairs are taken from arrays of four; the first three and the last three both lie on y =
  // 2x, so the result is 1 for either starting index.
  EXPECT_DOUBLE_EQ(trialCorrelation(nullptr, 3, x, y, false), 1.0);
  EXPECT_TRUE(std::isnan(trialCorrelation(nullptr, 1, x, y, false)));
  EXPECT_TRUE(std::isnan(trialCorrelation(nullptr, 3, x, nullptr, false)));
}

TEST(TrialCorrelation, KendallCountsConcordantPairs) {
  const double x[] = {1.0, 2.0, 3.0};
  const double y[] = {1.0, 3.0, 2.0};
  double z = 0.0;
  double p = 0.0;
  // Two of the three pairs are concordant and one, (3, 2) against (2, 3), is discordant: (2 - 1) /
  // 3.
  EXPECT_DOUBLE_EQ(trialKendallTau(nullptr, 3, x, y, &z, &p, true), 1.0 / 3.0);
  // The variance of tau without ties is (4n + 10) / (9n (n - 1)), here 22 / 54, so z is about
  // 0.52; p is the two-sided normal tail of z.
  const double variance = (4.0 * 3 + 10) / (9.0 * 3 * 2);
  EXPECT_DOUBLE_EQ(z, (1.0 / 3.0) / std::sqrt(variance));
  EXPECT_NEAR(p, std::erfc(std::fabs(z) / std::sqrt(2.0)), 1e-15);
  EXPECT_TRUE(std::isnan(trialKendallTau(nullptr, 1, x, y, nullptr, nullptr, true)));
}

// Tau-b with ties against SciPy's kendalltau; a pair with a NaN counts as
// differing in both and discordant: {1, 2, NaN} against {1, 2, 3} has one
// concordant and two such pairs, tau = (1 - 2) / 3.
TEST(TrialCorrelation, KendallTauBWithTiesAndNaN) {
  struct Case {
    std::vector<double> x;
    std::vector<double> y;
    double tau;
  };
  const double nan = kNaN;
  // In the fifth case all three pairs involve a NaN, so tau is -3 / 3. In the last, x is tied
  // throughout, which leaves tau-b no untied pair to divide by, and NaN is expected.
  const Case cases[] = {
      {{1, 2, 2, 3, 4, 4, 4, 5, 6, 7}, {2, 1, 3, 3, 5, 4, 4, 7, 6, 6}, 0.7952384429746019},
      {{0.0,  0.3, -0.3, -0.9, -0.5, -1.0, 0.1,  1.3,  -0.5, -0.6, 0.5,  0.4,  0.1,  -0.9,
        -0.0, 0.7, -1.3, -0.5, -1.9, -1.3, -1.8, -0.2, -1.3, 0.3,  0.2,  -0.2, -2.5, -0.5,
        -0.0, 0.1, -1.5, -0.5, -1.0, -0.8, 1.1,  -0.8, -0.0, 0.9,  -0.6, -0.1},
       {0.1,  0.4,  -1.5, -0.8, 0.9,  -2.5, 1.0,  1.4,  -1.1, 1.4,  1.3,  -0.8, 0.2,  -0.3,
        -0.2, 1.4,  -1.4, 0.2,  -0.5, -2.0, -1.6, -0.7, -1.2, -0.9, -0.4, -0.4, -1.6, 0.6,
        -1.3, -0.7, -0.9, -2.5, -1.5, -0.9, 2.4,  -0.1, -0.3, 0.5,  -0.9, 1.4},
       0.45238728465679595},
      {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}, -1.0},
      {{1, 2, nan}, {1, 2, 3}, -1.0 / 3.0},
      {{1, 2, 3}, {nan, nan, 3}, -1.0},
      {{1, 1, 1}, {1, 2, 3}, nan},
  };
  for (const Case& c : cases) {
    const auto n = static_cast<std::int32_t>(c.x.size());
    const double tau = trialKendallTau(nullptr, n, c.x.data(), c.y.data(), nullptr, nullptr, true);
    // NaN needs its own branch because EXPECT_NEAR fails whenever either side is NaN.
    if (std::isnan(c.tau))
      EXPECT_TRUE(std::isnan(tau)) << n;
    else
      EXPECT_NEAR(tau, c.tau, 1e-14) << n;
  }
}

TEST(TrialCorrelation, RankWithTiesGivesMidranksAndTheTieSum) {
  std::vector<double> v = {0.0, 1.0, 2.0, 2.0, 3.0};
  double tieSum = -1.0;
  // Ranks overwrite the values in place. The two 2.0 entries share ranks 2 and 3 and both get 2.5;
  // a run of t ties adds t^3 - t to the tie sum, here 8 - 2 = 6.
  rankWithTies(4, v.data(), tieSum);
  EXPECT_EQ(v, (std::vector<double>{0.0, 1.0, 2.5, 2.5, 4.0}));
  EXPECT_EQ(tieSum, 6.0);
  std::vector<double> allTied = {0.0, 5.0, 5.0, 5.0};
  rankWithTies(3, allTied.data(), tieSum);
  EXPECT_EQ(allTied, (std::vector<double>{0.0, 2.0, 2.0, 2.0}));
  // The sum is 27 - 3 = 24, not 30, so each call starts it afresh and does not add to the previous
  // result.
  EXPECT_EQ(tieSum, 24.0);
}

TEST(TrialCorrelation, SpearmanOfIdenticalSamples) {
  const double x[] = {3.0, 1.0, 4.0, 1.5, 9.0, 2.6};
  // The starting values of d and pRs differ from the expected zeros, so the checks below prove
  // that both were written.
  double d = -1.0, zD = 0.0, pD = 0.0, pRs = -1.0;
  EXPECT_DOUBLE_EQ(trialSpearmanRho(nullptr, 6, x, x, &d, &zD, &pD, &pRs, true), 1.0);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(pRs, 0.0);
  // D's expectation is n3 / 6 = 35 and its variance 5 * 36 * 49 / 36.
  EXPECT_DOUBLE_EQ(zD, -35.0 / std::sqrt(5.0 * 36.0 * 49.0 / 36.0));
}

TEST(TrialCorrelation, AgreesWithROnSamplesWithTies) {
  const int n = test::kGoldenCount;
  EXPECT_NEAR(trialCorrelation(nullptr, n, test::kGoldenX, test::kGoldenY, true),
              test::kGoldenPearson, 1e-14);
  EXPECT_NEAR(trialKendallTau(nullptr, n, test::kGoldenX, test::kGoldenY, nullptr, nullptr, true),
              test::kGoldenKendall, 1e-14);
  double pRs = kNaN;
  EXPECT_NEAR(trialSpearmanRho(nullptr, n, test::kGoldenX, test::kGoldenY, nullptr, nullptr,
                               nullptr, &pRs, true),
              test::kGoldenSpearman, 1e-13);
  // The tolerance is relative because the significance is only about 5e-5.
  EXPECT_NEAR(pRs, test::kGoldenSpearmanSignificance, 1e-9 * test::kGoldenSpearmanSignificance);
  // Midranks of the sorted sample, read back at the first five values.
  std::vector<double> sorted(test::kGoldenX, test::kGoldenX + n);
  std::sort(sorted.begin(), sorted.end());
  // The placeholder moves the sorted values to indices 1 to n, where rankWithTies reads them.
  sorted.insert(sorted.begin(), 0.0);
  double tieSum = 0.0;
  rankWithTies(n, sorted.data(), tieSum);
  // A second sorted copy is needed for the lookup, since the first now holds ranks instead of
  // values.
  std::vector<double> order(test::kGoldenX, test::kGoldenX + n);
  std::sort(order.begin(), order.end());
  for (int i = 0; i < 5; ++i) {
    // The first position of a value in the sorted copy, plus 1 for the placeholder, is the slot of
    // its rank. For 4.4, ten values are smaller, so slot 11 is read; its six ties cover ranks 11
    // to 16, whose mean is 13.5.
    const auto at = std::lower_bound(order.begin(), order.end(), test::kGoldenX[i]) - order.begin();
    EXPECT_EQ(sorted[static_cast<std::size_t>(at) + 1], test::kGoldenRanksFirstFive[i]) << i;
  }
}

}  // namespace
}  // namespace kelvo
