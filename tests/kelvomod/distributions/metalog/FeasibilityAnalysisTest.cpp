#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/distributions/metalog/FeasibilityAnalysis.h"
#include "kelvomod/distributions/metalog/ParityDerivatives.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {
namespace {

struct FeasibilityOutcome {
  bool feasible = false, interiorOk = false, lowerOk = false, upperOk = false;
  std::vector<double> stationary{-1.0}, slopes{-1.0};
};

bool analyse(std::vector<double> &a, FeasibilityOutcome &out) {
  return analyseFeasibility(static_cast<int>(a.size()), a.data(), out.feasible, &out.interiorOk,
                            &out.lowerOk, &out.upperOk, &out.stationary, &out.slopes);
}

TEST(FeasibilityAnalysis, LogisticQuantile) {
  std::vector<double> a = {0, 1};
  FeasibilityOutcome out;
  ASSERT_TRUE(analyse(a, out));
  EXPECT_EQ(out.stationary, std::vector<double>{0.5});
  ASSERT_EQ(out.slopes.size(), 1u);
  EXPECT_DOUBLE_EQ(out.slopes[0], 4.0);
  EXPECT_TRUE(out.feasible && out.interiorOk && out.lowerOk && out.upperOk);
}

TEST(FeasibilityAnalysis, ConstantQuantileHasNoStationaryPoints) {
  std::vector<double> a = {3.5, 0};
  FeasibilityOutcome out;
  ASSERT_TRUE(analyse(a, out));
  EXPECT_TRUE(out.stationary.empty());
  EXPECT_TRUE(out.slopes.empty());
  EXPECT_TRUE(out.feasible && out.interiorOk && out.lowerOk && out.upperOk);
}

TEST(FeasibilityAnalysis, ZeroLeadingCoefficientFailsWithoutOutput) {
  // k = 3 with G = (0, 1): y^2 (1 - y)^2 Q'' is the constant 1/2. A logit-free
  // quantile whose highest polynomial element is 0 fails the same way.
  for (std::vector<double> a : {std::vector<double>{0, 0, 1}, std::vector<double>{1, 0, 0, 2, 0}}) {
    FeasibilityOutcome out;
    out.feasible = true;
    EXPECT_FALSE(analyse(a, out)) << a.size();
    EXPECT_TRUE(out.feasible);
    EXPECT_EQ(out.stationary, std::vector<double>{-1.0});
    EXPECT_EQ(out.slopes, std::vector<double>{-1.0});
  }
  bool feasible = true;
  EXPECT_FALSE(
      analyseFeasibility(2, nullptr, feasible, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(FeasibilityAnalysis, CutsCoefficientsInPlace) {
  std::vector<double> a = {0.1234567, 1.7654321, -0.0000019};
  bool feasible = false;
  analyseFeasibility(3, a.data(), feasible, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(a, (std::vector<double>{0.123456, 1.765432, -0.000001}));
}

TEST(FeasibilityAnalysis, StationaryPointsAndVerdicts) {
  // Stationary points of Q' (roots of Q'' by a dense scan and brentq) and the
  // slopes there, from SciPy; the verdicts from the minimum of Q' over a
  // dense grid reaching 1e-12 of both ends.
  struct Case {
    std::vector<double> a;
    std::vector<double> stationary, slopes;
    bool interiorOk, lowerOk, upperOk;
  } cases[] = {
      {{1, 1, 0.5}, {0.375}, {3.7445871881170048}, true, true, true},
      {{0, 1, 0, 0, 0.3}, {0.4813024033519885}, {3.994382876987149}, true, true, true},
      {{0, 1, 0.2, -0.5, 1.0}, {0.3930847686354103}, {3.301323464677532}, true, true, true},
      {{0.3, 1, 0.9, -3, 2, 0.4}, {0.2592816344162105}, {-0.505972073504988}, false, true, true},
      {{0, 1, 0, -12, 0, 0, 0}, {0.5}, {-8.0}, false, true, true},
      {{1, 0.5, 0.1, 0.3, -2, 0.6, 0.2, 1.5},
       {0.5765192395675072},
       {2.174595930832035},
       true,
       true,
       true},
      {{0, 0.2, 0, 2, 0, -1.5, 0.8, -3, 1.2}, {0.5}, {2.8}, true, false, false},
      {{0, 1, 0.3, 0.5, -1, 0, 2, 0, 0, 0.5},
       {0.4869028757322264},
       {4.497421580274672},
       true,
       true,
       true},
  };
  for (Case &c : cases) {
    FeasibilityOutcome out;
    ASSERT_TRUE(analyse(c.a, out)) << c.a.size();
    ASSERT_EQ(out.stationary.size(), c.stationary.size()) << c.a.size();
    for (std::size_t j = 0; j < c.stationary.size(); ++j) {
      EXPECT_NEAR(out.stationary[j], c.stationary[j], 1e-7) << c.a.size();
      EXPECT_NEAR(out.slopes[j], c.slopes[j], 1e-6) << c.a.size();
    }
    EXPECT_EQ(out.interiorOk, c.interiorOk) << c.a.size();
    EXPECT_EQ(out.lowerOk, c.lowerOk) << c.a.size();
    EXPECT_EQ(out.upperOk, c.upperOk) << c.a.size();
    EXPECT_EQ(out.feasible, c.interiorOk && c.lowerOk && c.upperOk) << c.a.size();
  }
}

TEST(FeasibilityAnalysis, LogitFreeQuantileUsesTheRootsOfPSecond) {
  // Q = u^3 - 0.1 u^2 with P'' = 6u - 0.2: one stationary point at u = 1/30.
  std::vector<double> a = {0, 0, 0, 0, -0.1, 0, 0, 1};
  FeasibilityOutcome out;
  ASSERT_TRUE(analyse(a, out));
  ASSERT_EQ(out.stationary.size(), 1u);
  EXPECT_NEAR(out.stationary[0], 0.5 + 1.0 / 30, 1e-12);
  // Q' = 3u^2 - 0.2u is negative there; the tails see no logit part.
  EXPECT_NEAR(out.slopes[0], 3.0 / 900 - 0.2 / 30, 1e-12);
  EXPECT_FALSE(out.interiorOk);
  EXPECT_TRUE(out.lowerOk && out.upperOk);
}

TEST(DerivativeSigns, TailSignsOfTheLogit) {
  // Q = L: Q -> -inf at 0 and +inf at 1; Q' -> +inf at both ends; Q'' ->
  // -inf at 0 and +inf at 1.
  const double P[] = {0}, G[] = {1}, zeroG[] = {0};
  struct Case {
    int d;
    const double *G;
    int atZero, atOne;
  } cases[] = {{0, G, -1, 1}, {1, G, 1, 1}, {2, G, -1, 1}, {-1, G, 0, 0}, {0, zeroG, -1, -1}};
  for (const Case &c : cases) {
    EXPECT_EQ(derivativeSignAtZero(c.d, 1, P, 1, c.G, 1e-6), c.atZero) << c.d;
    EXPECT_EQ(derivativeSignAtOne(c.d, 1, P, 1, c.G, 1e-6), c.atOne) << c.d;
  }
}

TEST(DerivativeRoots, HalvingsNewtonAndNoSignChange) {
  // Q'' of Q = L vanishes at 1/2, the first midpoint of (0, 1).
  {
    std::vector<double> a = {0, 1};
    const ParitySplit s = splitParityCoefficients(2, a.data());
    const TermLayout layout = buildTermLayout(2, 1);
    EXPECT_EQ(
        findDerivativeRoot(0, 1, layout.table(), 2, 1, s.polynomial.data(), 1, s.logit.data()),
        0.5);
  }
  // k = 5, a = (0, 1, 0, 0, 0.3): Q'' has its root at 0.4813024033519885.
  std::vector<double> a = {0, 1, 0, 0, 0.3};
  const ParitySplit s = splitParityCoefficients(5, a.data());
  const TermLayout layout = buildTermLayout(5, 2);
  const double *P = s.polynomial.data();
  const double *G = s.logit.data();
  EXPECT_NEAR(findDerivativeRoot(0.2, 0.8, layout.table(), 2, 3, P, 2, G), 0.4813024033519885,
              1e-9);
  EXPECT_NEAR(findDerivativeRoot(0, 1, layout.table(), 2, 3, P, 2, G), 0.4813024033519885, 1e-9);
  EXPECT_TRUE(std::isnan(findDerivativeRoot(0.6, 0.9, layout.table(), 2, 3, P, 2, G)));
  EXPECT_TRUE(std::isnan(newtonDerivativeRoot(0.2, 0.8, nullptr, 2, 3, P, 2, G, layout.table())));
  // Five halvings of (0.2, 0.8) keep the root inside without hitting it.
  double left = 0.2, right = 0.8;
  double vL = quantileDerivative(2, 3, P, 2, G, layout.table(), left);
  double vR = quantileDerivative(2, 3, P, 2, G, layout.table(), right);
  EXPECT_FALSE(bisectDerivative(left, right, vL, vR, layout.table(), 2, 3, P, 2, G));
  EXPECT_NEAR(right - left, 0.6 / 32, 1e-15);
  EXPECT_LT(left, 0.4813024033519885);
  EXPECT_GT(right, 0.4813024033519885);
}

}  // namespace
}  // namespace kelvo
