#include "kelvomod/numeric/solvers/RootBracketing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/GammaFunctions.h"

namespace kelvo {
namespace {

// Records every abscissa at which it is called; the residual is x + offset.
struct Recorder {
  double offset = 0.0;
  std::vector<double> calls;
};
double recordedShift(void* context, double x) {
  auto* r = static_cast<Recorder*>(context);
  r->calls.push_back(x);
  return x + r->offset;
}

double cubic(void*, double x) { return x * x * x - 2.0 * x - 5.0; }

TEST(RootBracketingTest, GoldenBracketFindsASignChangeOrANearRootEnd) {
  double lo = 0.0, hi = 1.0;
  EXPECT_EQ(bracketRootGolden(lo, hi, nullptr, cubic, 0), 1);
  EXPECT_LE(cubic(nullptr, lo) * cubic(nullptr, hi), 0.0);

  Recorder near{-0.49995, {}};  // 5e-5 at the lower end 0.5
  lo = 0.5, hi = 3.0;
  EXPECT_EQ(bracketRootGolden(lo, hi, &near, recordedShift, 0), 1);
  EXPECT_EQ(near.calls.size(), 2u);

  Recorder same;
  lo = hi = 2.0;
  EXPECT_EQ(bracketRootGolden(lo, hi, &same, recordedShift, 0), 0);
}

TEST(RootBracketingTest, KeepPositivePullsTheLowerEndBackAndResetsAfterTenEvents) {
  // The root of x + 0.001 lies below 0, so every widening of the lower end
  // from [0.5, 1] crosses 0 and is pulled back.
  Recorder r{0.001, {}};
  double lo = 0.5, hi = 1.0;
  EXPECT_EQ(bracketRootGolden(lo, hi, &r, recordedShift, 1), 0);
  ASSERT_EQ(r.calls.size(), 52u);  // two ends and 50 widenings
  const double phi = 1.618033988749895;
  const double crossed = 0.5 + phi * (0.5 - 1.0);
  EXPECT_DOUBLE_EQ(r.calls[2], ((crossed + phi * 1.0) / 2.618033988749895) / 2.0);
  EXPECT_EQ(r.calls[11], 0.1);  // the tenth event
  for (double x : r.calls) EXPECT_GT(x, 0.0);
  EXPECT_EQ(lo, r.calls.back());
  EXPECT_EQ(hi, 1.0);
}

TEST(RootBracketingTest, IllinoisConvergesAndShortCutsNearRootEnds) {
  EXPECT_NEAR(solveIllinois(2.0, 3.0, nullptr, cubic), 2.0945514815423266, 1e-14);
  Recorder r{-2.0 - 1e-9, {}};
  EXPECT_EQ(solveIllinois(0.0, 2.0, &r, recordedShift), 2.0);
  EXPECT_EQ(r.calls.size(), 2u);
}

TEST(RootBracketingTest, LogGammaInverse) {
  EXPECT_NEAR(logGammaInverse(0.0), 2.0, 1e-8);
  EXPECT_NEAR(logGammaInverse(logGamma(5.5)), 5.5, 1e-12);
  EXPECT_NEAR(logGammaInverse(100.0), 38.0, 1.0);
  EXPECT_NEAR(logGamma(logGammaInverse(100.0)), 100.0, 1e-12);
  EXPECT_EQ(logGammaInverse(-1.0), kDoubleMax);
  double target = 1.0;
  EXPECT_EQ(logGammaResidual(&target, 1.0), kDoubleMax);
}

}  // namespace
}  // namespace kelvo
