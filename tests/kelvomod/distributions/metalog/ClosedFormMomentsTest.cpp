/*
 * Checks the closed-form moments of the standard term order from two sides. The first tests
 * compare what a CMetalog returns with quadrature, known distributions and symmetries; the later
 * ones look into the weight tables themselves. A table row stands for one product of coefficients,
 * named by its term numbers, and its weight is rational + piSquared * pi^2 + piFourth * pi^4.
 * Terms are functions of u = y - 1/2 and L = ln(y / (1 - y)), and their parity in u decides which
 * products have a row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/distributions/metalog/MomentWeights.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {
namespace {

constexpr double kPiClosed = 3.141592653589793;

// The kurtosis is the plain fourth standardised moment, not the excess: 4.2 for the logistic and
// 1.8 for the uniform distribution.
struct ClosedMoments {
  double mean, variance, skewness, kurtosis;
};

ClosedMoments closedMomentsOf(const std::vector<double>& a, double lower = kNaN,
                              double upper = kNaN) {
  CMetalog m;
  // EXPECT, since ASSERT cannot be used in a function that returns a value. If the coefficients
  // are refused, the object stays unset and the moments come back as NaN.
  EXPECT_TRUE(m.setCoefficients(static_cast<int>(a.size()), a.data(), lower, upper));
  return {m.mean(), m.variance(), m.skewness(), m.kurtosis()};
}

// Mean, variance, skewness and kurtosis by mpmath quadrature of (M - mean)^n
// over the logistic variable t, y = 1 / (1 + e^-t).
TEST(ClosedFormMoments, AgreeWithQuadrature) {
  struct Case {
    std::vector<double> a;
    ClosedMoments expected;
  } cases[] = {
      {{0, 1, 0.5}, {0.25, 3.3792403864817956, 0.80267848171031128, 4.8079161560985395}},
      {{0, 1, 1, 1, 1},
       {0.58333333333333333, 4.8195793670600462, 1.3158445709802054, 5.3004532430739185}},
      {{1.5, 0.8, 0.3, -0.2, 0.15, 0.05, 0.04},
       {1.6625, 2.0373423394897348, 0.67327127729958149, 4.8393967234988184}},
      {{0.5, 1.0, 0.2, 0.3, -0.1, 0.05, 0.04, -0.03, 0.02, 0.01, -0.02, 0.015},
       {0.58965625000000001, 3.6818449351031195, 0.28130971321778219, 4.1103126150028879}},
      {{0.5, 1.0, 0.2, 0.3, -0.1, 0.05, 0.04, -0.03, 0.02, 0.01, -0.02, 0.015, 0.01, -0.01, 0.005,
        0.004},
       {0.58969166666666667, 3.6813315184922646, 0.28147673893745632, 4.1097557598109626}},
  };
  for (const Case& c : cases) {
    const ClosedMoments got = closedMomentsOf(c.a);
    EXPECT_NEAR(got.mean, c.expected.mean, 1e-15) << c.a.size();
    EXPECT_NEAR(got.variance, c.expected.variance, 1e-14) << c.a.size();
    EXPECT_NEAR(got.skewness, c.expected.skewness, 1e-14) << c.a.size();
    EXPECT_NEAR(got.kurtosis, c.expected.kurtosis, 1e-13) << c.a.size();
  }
}

// The same for the leading k coefficients of one sixteen-term set, so that
// every block of the weight tables takes part.
TEST(ClosedFormMoments, LeadingTermsAgreeWithQuadrature) {
  const std::vector<double> full = {0.5,  1.0,  0.2,   0.3,  -0.1,  0.05,  0.04,  -0.03,
                                    0.02, 0.01, -0.02, 0.015, 0.01, -0.01, 0.005, 0.004};
  struct Case {
    // The counts left out here, such as 5, 7, 12 and 16, have their expected values in the test
    // above.
    int k;
    ClosedMoments expected;
  } cases[] = {
      {4, {0.60000000000000001, 3.6116676941421077, 0.30714343097695444, 4.0865614245335888}},
      {6, {0.59166666666666667, 3.6736166258576451, 0.29053830259319923, 4.1145941434246314}},
      {8, {0.58916666666666667, 3.6797292983984743, 0.27922800752760222, 4.1069414386154597}},
      {9, {0.58941666666666667, 3.6797997468111727, 0.28000009795699554, 4.1072732395079119}},
      {10, {0.58941666666666667, 3.6824147144194739, 0.27999318735440024, 4.1096323061926298}},
      {11, {0.58941666666666667, 3.6817415539982978, 0.28000882667988507, 4.1094856150272273}},
      {13, {0.58967857142857143, 3.6818528236215641, 0.28139960045703756, 4.1103566769327176}},
      {14, {0.58967857142857143, 3.6812907515860497, 0.28139542189925527, 4.1096833043291208}},
      {15, {0.58967857142857143, 3.6813251845794767, 0.28139499174639303, 4.109700717568378}},
  };
  for (const Case& c : cases) {
    // The braces build a vector from the iterator pair, that is, the first k coefficients.
    const ClosedMoments got = closedMomentsOf({full.begin(), full.begin() + c.k});
    // Terms odd in u leave the mean alone. From k = 6 to 8 it falls by 0.03 / 12 = 0.0025, the
    // share of a_8, while a_10 and a_11 change nothing.
    EXPECT_NEAR(got.mean, c.expected.mean, 1e-15) << c.k;
    EXPECT_NEAR(got.variance, c.expected.variance, 1e-14) << c.k;
    EXPECT_NEAR(got.skewness, c.expected.skewness, 1e-14) << c.k;
    EXPECT_NEAR(got.kurtosis, c.expected.kurtosis, 1e-13) << c.k;
  }
}

TEST(ClosedFormMoments, KnownDistributions) {
  // Q = 7 + 2 L, a logistic of scale 2, so the variance is 2^2 * pi^2 / 3.
  const ClosedMoments logistic = closedMomentsOf({7, 2});
  EXPECT_NEAR(logistic.variance, 4 * kPiClosed * kPiClosed / 3, 1e-14);
  // Exactly 0: the third-moment table has no row for a_2 alone, so no rounding can enter.
  EXPECT_EQ(logistic.skewness, 0);
  EXPECT_NEAR(logistic.kurtosis, 4.2, 1e-14);
  // Q = 2u is uniform on (-1, 1), with variance 2^2 / 12 = 1/3.
  const ClosedMoments uniform = closedMomentsOf({0, 0, 0, 2});
  EXPECT_NEAR(uniform.variance, 1.0 / 3, 1e-16);
  EXPECT_EQ(uniform.skewness, 0);
  EXPECT_NEAR(uniform.kurtosis, 1.8, 1e-14);
  // Q = u L, whose variance is pi^2 / 36 + 1/12.
  const ClosedMoments logitTimesU = closedMomentsOf({0, 0, 1});
  EXPECT_NEAR(logitTimesU.variance, 0.357489011141371, 1e-15);
  EXPECT_NEAR(logitTimesU.skewness, 1.92395300146227, 1e-13);
  // The quantile u^2 is not increasing; the moments are those of the formula.
  EXPECT_NEAR(closedMomentsOf({0, 0, 0, 0, 1}).kurtosis, 15.0 / 7, 1e-14);
}

TEST(ClosedFormMoments, InvarianceAndDegenerateCases) {
  const std::vector<double> a = {0.3, 1.2, -0.4, 0.25, 0.1, 0.2};
  std::vector<double> negated;
  for (double v : a) negated.push_back(-v);
  std::vector<double> otherFirst = a;
  // Changes a_1, a pure shift. No table row names it, so the moments about the mean must agree to
  // the last bit, not just closely.
  otherFirst[0] = 100;
  const ClosedMoments base = closedMomentsOf(a);
  const ClosedMoments neg = closedMomentsOf(negated);
  const ClosedMoments shifted = closedMomentsOf(otherFirst);
  EXPECT_NEAR(neg.variance, base.variance, 1e-15);
  // Negating the quantile mirrors the distribution: the odd moment changes sign, the even ones
  // stay.
  EXPECT_NEAR(neg.skewness, -base.skewness, 1e-15);
  EXPECT_NEAR(neg.kurtosis, base.kurtosis, 1e-14);
  EXPECT_EQ(shifted.variance, base.variance);
  EXPECT_EQ(shifted.skewness, base.skewness);
  EXPECT_EQ(shifted.kurtosis, base.kurtosis);

  // With zero variance the standardised moments have nothing to divide by and are NaN, while the
  // mean and variance stay defined.
  const ClosedMoments flat = closedMomentsOf({4, 0, 0});
  EXPECT_EQ(flat.mean, 4);
  EXPECT_EQ(flat.variance, 0);
  EXPECT_TRUE(std::isnan(flat.skewness));
  EXPECT_TRUE(std::isnan(flat.kurtosis));

  // One finite bound on either side is enough to make all four moments NaN, even one as remote as
  // 1e300.
  for (const auto& [lower, upper] : {std::pair{0.0, kNaN}, std::pair{kNaN, 1e300}}) {
    const ClosedMoments bounded = closedMomentsOf(a, lower, upper);
    for (double v : {bounded.mean, bounded.variance, bounded.skewness, bounded.kurtosis})
      EXPECT_TRUE(std::isnan(v));
  }
  const ClosedMoments open = closedMomentsOf(a, -kInf, kInf);
  EXPECT_EQ(open.kurtosis, base.kurtosis);
}

TEST(ClosedFormMoments, MeanReadsTheStandardOrder) {
  // a_7 (u^3) has mean 0; a_8 (u^3 L) has mean 1/12.
  std::vector<double> a(8, 0.0);
  // Index 6 holds a_7. In parity order the same coefficient would belong to u^3 L and give a mean
  // of 1/12, so this tells the orders apart.
  a[6] = 1;
  EXPECT_EQ(closedMomentsOf({a.begin(), a.begin() + 7}).mean, 0);
  a[7] = 1;
  EXPECT_NEAR(closedMomentsOf(a).mean, 1.0 / 12, 1e-17);
  // The mean is a_1 + a_3 / 2 = 5 + 1.5; a_2 has no part in it.
  EXPECT_NEAR(closedMomentsOf({5, 1, 3}).mean, 6.5, 1e-15);
}

// The highest term number of a weight row.
int highestTermOf(const MomentWeight& row) {
  // Unused places in a row hold 0, so they never win the maximum.
  int h = 0;
  for (auto t : row.terms) h = t > h ? t : h;
  return h;
}

TEST(ClosedFormMoments, WeightTablesHaveTheirCounts) {
  // Pairs of k and the number of fourth-moment rows that use terms up to k. For k = 3 these are
  // 2222, 2233 and 3333; 2223 and 2333 are odd in u, integrate to 0 and have no row.
  const int fourthPerK[][2] = {{2, 1}, {3, 3}, {4, 9}, {5, 19}, {8, 110}, {12, 511}, {16, 1548}};
  for (const auto& [k, expected] : fourthPerK) {
    int count = 0;
    for (const MomentWeight& row : kFourthMomentWeights) count += highestTermOf(row) <= k;
    EXPECT_EQ(count, expected) << k;
  }
  // Of terms 2 to 16, eight are odd in u and seven even. A product of two survives when both have
  // the same parity: 36 + 28 = 64. For three factors it is 36 * 7 + 84 = 336.
  EXPECT_EQ(sizeof kSecondMomentWeights / sizeof kSecondMomentWeights[0], 64u);
  EXPECT_EQ(sizeof kThirdMomentWeights / sizeof kThirdMomentWeights[0], 336u);
  // Rows come in blocks of ascending highest term, and never name a_1 (c_1 = 0).
  const struct {
    const MomentWeight* rows;
    int count, degree;
  } tables[] = {{kSecondMomentWeights, 64, 2},
                {kThirdMomentWeights, 336, 3},
                {kFourthMomentWeights, 1548, 4}};
  for (const auto& t : tables)
    for (int r = 0; r < t.count; ++r) {
      if (r > 0) {
        // In this order the rows for k terms are a prefix of the table: the first 9 fourth-moment
        // rows serve k = 4.
        EXPECT_LE(highestTermOf(t.rows[r - 1]), highestTermOf(t.rows[r]));
      }
      EXPECT_GE(t.rows[r].terms[0], 2);
      // The largest term number stands in the last used place, at index degree - 1.
      EXPECT_EQ(highestTermOf(t.rows[r]), t.rows[r].terms[t.degree - 1]);
    }
}

// Finds the weight of a monomial in a table; nullptr when it has none.
const MomentWeight* weightOf(const MomentWeight* table, int count, std::vector<int> terms) {
  // Pads to the row width, so {2, 2} is compared as {2, 2, 0, 0}. The terms are not sorted here
  // and must come in the row's ascending order.
  terms.resize(4, 0);
  for (int r = 0; r < count; ++r) {
    bool same = true;
    for (int i = 0; i < 4; ++i) same = same && table[r].terms[i] == terms[i];
    if (same) return &table[r];
  }
  return nullptr;
}

TEST(ClosedFormMoments, TellingWeights) {
  struct Case {
    const MomentWeight* table;
    int count;
    std::vector<int> terms;
    // The parts without pi, with pi^2 and with pi^4. They include the count of equal cross
    // products: {2, 4} has weight 1, twice the covariance 1/2 of L and u.
    double r0, r2, r4;
  } cases[] = {
      {kSecondMomentWeights, 64, {2, 2}, 0, 1.0 / 3, 0},
      {kSecondMomentWeights, 64, {3, 3}, 1.0 / 12, 1.0 / 36, 0},
      {kSecondMomentWeights, 64, {2, 4}, 1, 0, 0},
      {kSecondMomentWeights, 64, {2, 6}, 2.0 / 3, 1.0 / 18, 0},
      {kSecondMomentWeights, 64, {7, 7}, 1.0 / 448, 0, 0},
      {kSecondMomentWeights, 64, {16, 16}, 34847.0 / 741312000, 1.0 / 737280, 0},
      {kThirdMomentWeights, 336, {2, 2, 3}, 0, 1, 0},
      {kThirdMomentWeights, 336, {3, 3, 3}, 0, 1.0 / 24, 0},
      {kThirdMomentWeights, 336, {2, 3, 4}, 0.5, 1.0 / 6, 0},
      {kThirdMomentWeights, 336, {5, 5, 5}, 1.0 / 3780, 0, 0},
      {kThirdMomentWeights,
       336,
       {16, 16, 16},
       543784817.0 / 612976066560000,
       15144231.0 / 186465805926400,
       0},
      {kFourthMomentWeights, 1548, {2, 2, 2, 2}, 0, 0, 7.0 / 15},
      {kFourthMomentWeights, 1548, {3, 3, 3, 3}, 1.0 / 80, 1.0 / 24, 7.0 / 1200},
      {kFourthMomentWeights, 1548, {4, 4, 4, 4}, 1.0 / 80, 0, 0},
      {kFourthMomentWeights, 1548, {5, 5, 5, 5}, 1.0 / 15120, 0, 0},
      {kFourthMomentWeights, 1548, {6, 6, 6, 6}, 19.0 / 720, 409.0 / 45360, 7.0 / 34560},
      {kFourthMomentWeights, 1548, {11, 11, 11, 11}, 1.0 / 22020096, 0, 0},
      {kFourthMomentWeights, 1548, {2, 2, 3, 3}, 0, 1.5, 7.0 / 30},
  };
  for (const Case& c : cases) {
    const MomentWeight* w = weightOf(c.table, c.count, c.terms);
    // ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(w, nullptr) << c.terms[0] << " " << c.terms[1];
    EXPECT_DOUBLE_EQ(w->rational, c.r0) << c.terms[0] << " " << c.terms[1];
    EXPECT_DOUBLE_EQ(w->piSquared, c.r2) << c.terms[0] << " " << c.terms[1];
    EXPECT_DOUBLE_EQ(w->piFourth, c.r4) << c.terms[0] << " " << c.terms[1];
  }
  // An odd number of odd factors makes the integral 0, and such products are left out of the
  // tables instead of being stored with zero weights.
  EXPECT_EQ(weightOf(kFourthMomentWeights, 1548, {2, 3, 3, 3}), nullptr);
  EXPECT_EQ(weightOf(kThirdMomentWeights, 336, {2, 2, 2}), nullptr);
}

}  // namespace
}  // namespace kelvo
