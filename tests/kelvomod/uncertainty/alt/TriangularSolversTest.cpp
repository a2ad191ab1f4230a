/*
 * Checks that solvers for a triangular distribution recover its min, likely and max from
 * percentiles and given ends, and that they answer with a status where they can't. The first two
 * tests drive solveTriangularAlt from tables: percentile pairs go in by value, the three ends go
 * in and come back through references, and a marker stands for what is left out. The last test
 * computes two percentiles of a known triangle with triangleCumulative and passes them straight to
 * the two solvers for a given min or a given max.
 */
#include "kelvomod/uncertainty/alt/TriangularSolvers.h"

#include "kelvomod/distributions/families/TriangularMath.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

constexpr double kTriangleOmitted = kAltAbsent;

// Percentiles of triangles in closed form: (0, 5, 10) has F(2) = 0.08,
// F(4) = 0.32, F(5) = 0.5, F(7) = 0.82, F(9) = 0.98; (1, 6, 11) the same
// shifted by 1; (-10, 0, 10) has F(-2) = 64 / 200 = 0.32 and
// F(5) = 1 - 25 / 200 = 0.875.
TEST(TriangularSolversTest, EveryRowGivesBackItsTriangle) {
  const double o = kTriangleOmitted;
  const struct {
    const char* what;
    // A pair holds a cumulative share and the value there; then come the ends as the solver gets
    // them. The row with F(5) = 0.5, min 0 and max 10 leaves likely open, and 25 / (10 * likely) =
    // 0.5 gives 5.
    double p1, x1, p2, x2, p3, x3, min, likely, max;
    double expectedMin, expectedLikely, expectedMax;
  } cases[] = {
      {"three percentiles", 0.08, 2, 0.5, 5, 0.98, 9, o, o, o, 0, 5, 10},
      {"three percentiles below, at and above the mode", 0.32, 4, 0.82, 7, 0.98, 9, o, o, o, 0, 5,
       10},
      {"percentile, min, max", 0.5, 5, o, o, o, o, 0, o, 10, 0, 5, 10},
      {"percentile above the mode, min, max", 0.82, 7, o, o, o, o, 0, o, 10, 0, 5, 10},
      {"percentile, min, likely", 0.98, 9, o, o, o, o, 0, 5, o, 0, 5, 10},
      {"percentile below the mode, min, likely", 0.32, 4, o, o, o, o, 0, 5, o, 0, 5, 10},
      {"percentile, max, likely", 0.08, 2, o, o, o, o, o, 5, 10, 0, 5, 10},
      {"percentile above the mode, max, likely", 0.82, 7, o, o, o, o, o, 5, 10, 0, 5, 10},
      {"two percentiles, min", 0.32, 4, 0.82, 7, o, o, 0, o, o, 0, 5, 10},
      {"two percentiles above the mode, min", 0.82, 7, 0.98, 9, o, o, 0, o, o, 0, 5, 10},
      {"two percentiles, max", 0.08, 2, 0.82, 7, o, o, o, o, 10, 0, 5, 10},
      {"two percentiles below the mode, max", 0.08, 2, 0.32, 4, o, o, o, o, 10, 0, 5, 10},
      {"two percentiles below the mode, likely", 0.08, 2, 0.32, 4, o, o, o, 5, o, 0, 5, 10},
      {"two percentiles above the mode, likely", 0.82, 7, 0.98, 9, o, o, o, 5, o, 0, 5, 10},
      {"two percentiles about the mode, likely", 0.32, 4, 0.82, 7, o, o, o, 5, o, 0, 5, 10},
      {"shifted triangle, likely", 0.08, 3, 0.32, 5, o, o, o, 6, o, 1, 6, 11},
      // Negative values: the max search below zero, the min search with a
      // given max.
      {"negative values, max", 0.32, -2, 0.875, 5, o, o, o, o, 10, -10, 0, 10},
      {"negative values, min", 0.32, -2, 0.875, 5, o, o, -10, o, o, -10, 0, 10},
      {"negative values, likely", 0.32, -2, 0.875, 5, o, o, o, 0, o, -10, 0, 10},
      {"negative values, three percentiles", 0.32, -2, 0.5, 10 - 10 * std::sqrt(1.0), 0.875, 5, o,
       o, o, -10, 0, 10},
      {"all three pass through", o, o, o, o, o, o, 0, 5, 10, 0, 5, 10},
  };
  for (const auto& c : cases) {
    // Copies, because the solver writes its answers over the ends and the table is const.
    double min = c.min, likely = c.likely, max = c.max;
    // A wrong status ends the test here, since the ends of an unsolved row are not worth
    // comparing.
    ASSERT_EQ(solveTriangularAlt(c.p1, c.x1, c.p2, c.x2, c.p3, c.x3, min, likely, max),
              AltSolverStatus::solved)
        << c.what;
    EXPECT_NEAR(min, c.expectedMin, 1e-7) << c.what;
    EXPECT_NEAR(likely, c.expectedLikely, 1e-7) << c.what;
    EXPECT_NEAR(max, c.expectedMax, 1e-7) << c.what;
  }
}

TEST(TriangularSolversTest, RefusedAndUnsolvedQuantities) {
  const double o = kTriangleOmitted;
  const struct {
    const char* what;
    // The call leaves the third pair out. With max 5 the share at 7 would have to be 1, not 0.82.
    // In the huge rows 1e308 minus -1e308 exceeds the largest double and becomes infinite.
    double p1, x1, p2, x2, min, likely, max;
    AltSolverStatus status;
  } cases[] = {
      {"min above likely", 0.5, 4, o, o, 5, 3, o, AltSolverStatus::notPositive},
      {"min above max", 0.5, 4, o, o, 5, o, 3, AltSolverStatus::notPositive},
      {"likely above max", 0.5, 4, o, o, o, 6, 3, AltSolverStatus::notPositive},
      {"two percentiles alone", 0.08, 2, 0.98, 9, o, o, o, AltSolverStatus::underdetermined},
      {"one percentile and min", 0.08, 2, o, o, 0, o, o, AltSolverStatus::underdetermined},
      {"falling pairs", 0.08, 9, 0.98, 2, 0, o, o, AltSolverStatus::pairsRejected},
      // No triangle with min 6 has both percentile values above it.
      {"min above the percentiles", 0.32, 4, 0.82, 7, 6, o, o, AltSolverStatus::unusableSolution},
      {"max below the percentiles", 0.32, 4, 0.82, 7, o, o, 5, AltSolverStatus::unusableSolution},
      // A percentile at the min: the mode from it divides 0 by 0.
      {"percentile at a given min and max", 0.5, 0, o, o, 0, o, 0,
       AltSolverStatus::unusableSolution},
      {"huge values, max", 0.32, -1e308, 0.82, 1e308, o, o, 1e308,
       AltSolverStatus::unusableSolution},
      {"huge values, min", 0.32, -1e308, 0.82, 1e308, -1e308, o, o,
       AltSolverStatus::unusableSolution},
  };
  for (const auto& c : cases) {
    double min = c.min, likely = c.likely, max = c.max;
    EXPECT_EQ(solveTriangularAlt(c.p1, c.x1, c.p2, c.x2, o, o, min, likely, max), c.status)
        << c.what;
  }
}

// Triangles of either sign and skew from two of their percentiles and
// one end. With one pair on each side of the mode the triangle is the only
// answer; with both on one side another triangle may meet them as well,
// so there the answer must give back both percentiles.
void expectTriangleMeetsPair(double min, double likely, double max, double p1, double x1, double p2,
                             double x2, const char* what) {
  // The comparisons are false for NaN, so a NaN end stops here too. ASSERT leaves this helper
  // only; the calling test goes on with its next check.
  ASSERT_TRUE(min <= likely && likely <= max) << what << " " << min << " " << likely << " " << max;
  // Checked through the cumulative and not by the ends, which holds whichever of several fitting
  // triangles the solver picked.
  EXPECT_NEAR(triangleCumulative(min, likely, max, x1), p1, 1e-5) << what;
  EXPECT_NEAR(triangleCumulative(min, likely, max, x2), p2, 1e-5) << what;
}

TEST(TriangularSolversTest, TwoPercentilesAndAnEndGiveBackTheTriangle) {
  const struct {
    double min, likely, max, x1, x2;
    // True where x1 lies below likely and x2 above it, which fixes the triangle; in the other rows
    // both lie on one side.
    bool unique;
  } cases[] = {
      {0, 5, 10, 4, 7, true},
      {-10, 0, 10, -2, 5, true},
      {2, 3, 20, 2.5, 15, true},
      {-50, 40, 60, -20, 50, true},
      {-300, -290, -100, -295, -150, true},
      {2, 3, 20, 5, 15, false},
      {-50, 40, 60, 45, 55, false},
      {-300, -290, -100, -280, -150, false},
      {1000, 1900, 2000, 1200, 1500, false},
  };
  for (const auto& c : cases) {
    // For the first row the two shares are 16 / 50 = 0.32 and 1 - 9 / 50 = 0.82.
    const double p1 = triangleCumulative(c.min, c.likely, c.max, c.x1);
    const double p2 = triangleCumulative(c.min, c.likely, c.max, c.x2);
    // Scales with the width, so a triangle 10 wide allows 1e-5 and one 1000 wide allows 1e-3.
    const double near = 1e-6 * (c.max - c.min);
    double likely = kTriangleOmitted, max = kTriangleOmitted;
    triangularFromTwoPercentilesAndMin(p1, p2, c.x1, c.x2, c.min, likely, max);
    expectTriangleMeetsPair(c.min, likely, max, p1, c.x1, p2, c.x2, "min given");
    if (c.unique) {
      EXPECT_NEAR(likely, c.likely, near) << c.min << " given, " << c.x1;
      EXPECT_NEAR(max, c.max, near) << c.min << " given, " << c.x1;
    }
    double min = kTriangleOmitted;
    // Put back to the marker so that the second solver does not start from the first one's answer.
    likely = kTriangleOmitted;
    triangularFromTwoPercentilesAndMax(p1, p2, c.x1, c.x2, c.max, min, likely);
    expectTriangleMeetsPair(min, likely, c.max, p1, c.x1, p2, c.x2, "max given");
    if (c.unique) {
      EXPECT_NEAR(min, c.min, near) << c.max << " given, " << c.x1;
      EXPECT_NEAR(likely, c.likely, near) << c.max << " given, " << c.x1;
    }
  }
}

}  // namespace
}  // namespace kelvo
