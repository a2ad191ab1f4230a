/*
 * Checks the general beta solver by round trip: percentiles computed from a known beta
 * distribution go in with some of its parameters, and the remaining parameters must come back. One
 * table drives solveBetaGenAlt through the solvable combinations and through the refusals, each
 * with its own status. A second test calls the two-shape fit directly, because its misfit return
 * value and its outputs on failure are not visible through the status.
 */
#include "kelvomod/uncertainty/alt/BetaGeneralSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace kelvo {
namespace {

// Marks an open quantity, in the pairs as well as in the parameters. The solver is expected to
// replace it in the parameters it solves for.
constexpr double kBetaGenOpen = kAltAbsent;

// Percentiles of Beta(2, 5) on [1, 11] and on [0, 10] (SciPy's
// beta(2, 5, loc, scale).ppf).
constexpr double kOn1To11At02 = 2.398806882699578;
// The digits after "At" are the probability's decimals, so At03 is 0.3 and At025 is 0.25. For
// shapes 2 and 5 the cdf on [0, 1] is 1 - (1 - u)^5 (1 + 5u), which lets a constant be checked by
// hand: u = 0.16116 gives 1 - 0.4153 * 1.8058 = 0.25.
constexpr double kOn1To11At03 = 2.8180347131894914;
constexpr double kOn1To11At05 = 3.6444998329566003;
constexpr double kOn1To11At08 = 5.224475248462721;
constexpr double kOn0To10At025 = 1.6116291679032653;
constexpr double kOn0To10At075 = 3.8947948520072453;

// Each case gives up to four pairs and the four natural parameters
// (shape1, shape2, min, max) and expects a status and, when solved, the
// parameters of the distribution the pairs came from.
TEST(BetaGeneralSolversTest, EveryCaseOfGivenQuantities) {
  constexpr double o = kBetaGenOpen;
  // Pairs are stored flat as p1, x1, p2, x2 and so on, in the order of the solver's arguments. The
  // expected array is read only for solved rows, so refusals leave it empty.
  struct Case {
    const char* what;
    std::array<double, 8> pairs;
    std::array<double, 4> given;
    AltSolverStatus status;
    std::array<double, 4> expected;
  };
  // Pairs and given parameters add up to four quantities in every row except "two shapes only",
  // which has two and is underdetermined. With both shapes known the bounds follow from a straight
  // line: the unit quantiles at 0.2 and 0.8 are 0.13988 and 0.42245, so the width is (5.22448 -
  // 2.39881) / 0.28257 = 10 and the min is 2.39881 - 1.39881 = 1. "Three percentiles above the
  // max" shows that contradictory bounds are reported even for a combination that is not solved.
  const Case cases[] = {
      {"min from a percentile, shapes and max",
       {0.3, kOn1To11At03, o, o, o, o, o, o},
       {2, 5, o, 11},
       AltSolverStatus::solved,
       {2, 5, 1, 11}},
      {"max from a percentile, shapes and min",
       {0.8, kOn1To11At08, o, o, o, o, o, o},
       {2, 5, 1, o},
       AltSolverStatus::solved,
       {2, 5, 1, 11}},
      // SciPy: beta(2, 4.2467021757181005, scale=10).cdf(3) = 0.5.
      {"shape2 from the median",
       {0.5, 3, o, o, o, o, o, o},
       {2, o, 0, 10},
       AltSolverStatus::solved,
       {2, 4.2467021757181005, 0, 10}},
      {"shape1 from a percentile",
       {0.5, kOn1To11At05, o, o, o, o, o, o},
       {o, 5, 1, 11},
       AltSolverStatus::solved,
       {2, 5, 1, 11}},
      {"bounds from two percentiles",
       {0.2, kOn1To11At02, 0.8, kOn1To11At08, o, o, o, o},
       {2, 5, o, o},
       AltSolverStatus::solved,
       {2, 5, 1, 11}},
      {"shape2 and max",
       {0.2, kOn1To11At02, 0.8, kOn1To11At08, o, o, o, o},
       {2, o, 1, o},
       AltSolverStatus::solved,
       {2, 5, 1, 11}},
      {"shape2 and min",
       {0.2, kOn1To11At02, 0.8, kOn1To11At08, o, o, o, o},
       {2, o, o, 11},
       AltSolverStatus::solved,
       {2, 5, 1, 11}},
      {"shape1 and max",
       {0.2, kOn1To11At02, 0.8, kOn1To11At08, o, o, o, o},
       {o, 5, 1, o},
       AltSolverStatus::solved,
       {2, 5, 1, 11}},
      {"shape1 and min",
       {0.2, kOn1To11At02, 0.8, kOn1To11At08, o, o, o, o},
       {o, 5, o, 11},
       AltSolverStatus::solved,
       {2, 5, 1, 11}},
      {"both shapes",
       {0.25, kOn0To10At025, 0.75, kOn0To10At075, o, o, o, o},
       {o, o, 0, 10},
       AltSolverStatus::solved,
       {2, 5, 0, 10}},
      {"both shapes, pairs descending",
       {0.75, kOn0To10At075, 0.25, kOn0To10At025, o, o, o, o},
       {o, o, 0, 10},
       AltSolverStatus::solved,
       {2, 5, 0, 10}},
      {"all four parameters",
       {o, o, o, o, o, o, o, o},
       {2, 5, 0, 10},
       AltSolverStatus::solved,
       {2, 5, 0, 10}},
      {"value above the max",
       {0.2, 11, o, o, o, o, o, o},
       {2, o, 0, 10},
       AltSolverStatus::boundsContradicted,
       {}},
      {"min above the max",
       {0.5, 3, o, o, o, o, o, o},
       {2, o, 10, 0},
       AltSolverStatus::boundsContradicted,
       {}},
      {"value below the min with shape1",
       {0.2, -1, 0.8, 5, o, o, o, o},
       {2, o, 0, o},
       AltSolverStatus::boundsContradicted,
       {}},
      {"three percentiles above the max",
       {0.2, 1, 0.5, 2, 0.8, 12, o, o},
       {o, o, o, 10},
       AltSolverStatus::boundsContradicted,
       {}},
      {"four parameters, min above the max",
       {o, o, o, o, o, o, o, o},
       {2, 5, 10, 0},
       AltSolverStatus::boundsContradicted,
       {}},
      {"shape1 0", {0.5, 3, o, o, o, o, o, o}, {0, o, 0, 10}, AltSolverStatus::notPositive, {}},
      {"shape2 negative",
       {0.5, 3, o, o, o, o, o, o},
       {o, -1, 0, 10},
       AltSolverStatus::notPositive,
       {}},
      {"falling pairs",
       {0.2, 5, 0.8, 1, o, o, o, o},
       {o, o, 0, 10},
       AltSolverStatus::pairsRejected,
       {}},
      {"two shapes only",
       {o, o, o, o, o, o, o, o},
       {2, 5, o, o},
       AltSolverStatus::underdetermined,
       {}},
      // Three or four percentiles are recognised but not solved: the open
      // parameters stay absent and the final check refuses them.
      {"three percentiles and max",
       {0.2, 1, 0.5, 2, 0.8, 5, o, o},
       {o, o, o, 10},
       AltSolverStatus::unusableSolution,
       {}},
      {"four percentiles",
       {0.2, 1, 0.4, 2, 0.6, 3, 0.8, 5},
       {o, o, o, o},
       AltSolverStatus::unusableSolution,
       {}},
      // No pair of shapes puts these percentiles on [0, 10].
      {"both shapes, no fit",
       {0.02, 0.001, 0.98, 9.999, o, o, o, o},
       {o, o, 0, 10},
       AltSolverStatus::unusableSolution,
       {}},
      {"extreme values",
       {0.2, 1e-308, 0.8, 1e308, o, o, o, o},
       {2, o, 0, o},
       AltSolverStatus::unusableSolution,
       {}},
  };
  for (const Case& c : cases) {
    // The solver writes its results into the parameters it is given, so each row works on a copy
    // and the table stays const.
    std::array<double, 4> q = c.given;
    const auto& x = c.pairs;
    // A wrong status ends the whole test, so later rows do not run. Going on would compare
    // parameters that were never solved.
    ASSERT_EQ(
        solveBetaGenAlt(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], q[0], q[1], q[2], q[3]),
        c.status)
        << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    // All four parameters are compared, so a given one that the solver disturbed would fail too.
    // The tolerance grows with the size of the value: 2e-7 for a min of 1, 1.2e-6 for a max of 11.
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(q[i], c.expected[i], 1e-7 * (1 + std::fabs(c.expected[i]))) << c.what << " " << i;
  }
}

TEST(BetaGeneralSolversTest, TwoShapeFitReportsItsMisfitOrFailure) {
  double shape1 = 0;
  double shape2 = 0;
  // The argument order differs from solveBetaGenAlt: both probabilities come first, then both
  // values, then min and max.
  const double misfit = betaGenShapesFromTwoPercentiles(0.25, 0.75, kOn0To10At025, kOn0To10At075, 0,
                                                        10, shape1, shape2);
  EXPECT_LE(misfit, 1e-20);
  EXPECT_NEAR(shape1, 2, 1e-8);
  EXPECT_NEAR(shape2, 5, 1e-8);
  // The shapes still hold about 2 and 5 from the successful fit. The checks that follow therefore
  // prove that a failed fit overwrites both outputs instead of leaving the earlier result behind.
  EXPECT_EQ(betaGenShapesFromTwoPercentiles(0.02, 0.98, 0.001, 9.999, 0, 10, shape1, shape2),
            kAltUnsolved);
  EXPECT_EQ(shape1, kAltUnsolved);
  EXPECT_EQ(shape2, kAltUnsolved);
}

}  // namespace
}  // namespace kelvo
