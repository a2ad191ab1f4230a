/*
 * Checks the log-logistic solver, which completes location, scale and shape from up to three
 * percentiles and any held parameters. Nearly all solved rows start from loc 0, scale 1 and shape
 * 2 or a shifted copy, so the results can be worked out by hand. Further rows fix the status for
 * refused, insufficient and unsolvable input. Pairs and parameters are kept in arrays, and the
 * parameter array is copied and then overwritten by the solver.
 */
#include "kelvomod/uncertainty/alt/LogLogisticSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace kelvo {
namespace {

constexpr double kLogLogisticOpen = kAltAbsent;

// Each case gives three pairs and (loc, scale, shape). The pairs come from
// loc 0, scale 1, shape 2, whose p-percentile is (1/p - 1)^(-1/2): 0.5 at
// 0.2, 1 at 0.5, 2 at 0.8, 1/sqrt(3) at 0.25 and sqrt(3) at 0.75.
TEST(LogLogisticSolversTest, EveryRowOfGivenQuantities) {
  constexpr double o = kLogLogisticOpen;
  const double r3 = std::sqrt(3.0);
  struct Case {
    const char* what;
    // Probabilities sit at even indices and their values at the odd index after them.
    std::array<double, 6> pairs;
    std::array<double, 3> given;
    AltSolverStatus status;
    std::array<double, 3> expected;
    double tolerance;
  };
  // Some rows by hand. With shape 2 held, 0.5 and 2 are the standard percentiles themselves, so
  // scale = 1.5 / 1.5 = 1 and loc = 0. With loc 0 the quartile values have ratio 3 and the odds
  // ratio is 9, so shape = ln 9 / ln 3 = 2. With loc and scale held, 1 / 0.2 - 1 = 4 and the value
  // 0.5 give shape = ln 4 / ln 2 = 2.
  const Case cases[] = {
      {"three percentiles",
       {0.2, 0.5, 0.5, 1, 0.8, 2},
       {o, o, o},
       AltSolverStatus::solved,
       {0, 1, 2},
       1e-9},
      {"three percentiles shifted",
       {0.2, 10.5, 0.5, 11, 0.8, 12},
       {o, o, o},
       AltSolverStatus::solved,
       {10, 1, 2},
       1e-9},
      {"two percentiles and shape",
       {0.2, 0.5, 0.8, 2, o, o},
       {o, o, 2},
       AltSolverStatus::solved,
       {0, 1, 2},
       1e-14},
      {"two percentiles and scale",
       {0.2, 0.5, 0.8, 2, o, o},
       {o, 1, o},
       AltSolverStatus::solved,
       {0, 1, 2},
       1e-9},
      {"two percentiles and loc",
       {0.25, 1 / r3, 0.75, r3, o, o},
       {0, o, o},
       AltSolverStatus::solved,
       {0, 1, 2},
       1e-14},
      {"percentile, loc and scale",
       {0.2, 0.5, o, o, o, o},
       {0, 1, o},
       AltSolverStatus::solved,
       {0, 1, 2},
       1e-14},
      {"percentile, loc and shape",
       {0.8, 2, o, o, o, o},
       {0, o, 2},
       AltSolverStatus::solved,
       {0, 1, 2},
       1e-14},
      // u(0.5, s) = 1 for every shape.
      {"median, scale and shape",
       {0.5, 3, o, o, o, o},
       {o, 1, 2},
       AltSolverStatus::solved,
       {2, 1, 2},
       1e-15},
      {"negative loc passes through",
       {o, o, o, o, o, o},
       {-4, 1, 2},
       AltSolverStatus::solved,
       {-4, 1, 2},
       0},
      {"shape 0", {0.5, 3, o, o, o, o}, {o, 1, 0}, AltSolverStatus::notPositive, {}, 0},
      {"scale -1", {0.5, 3, o, o, o, o}, {o, -1, 2}, AltSolverStatus::notPositive, {}, 0},
      {"falling pairs", {0.2, 2, 0.8, 0.5, o, o}, {o, o, 2}, AltSolverStatus::pairsRejected, {}, 0},
      {"two percentiles alone",
       {0.2, 0.5, 0.8, 2, o, o},
       {o, o, o},
       AltSolverStatus::underdetermined,
       {},
       0},
      {"percentile below the loc",
       {0.2, -1, o, o, o, o},
       {0, 1, o},
       AltSolverStatus::unusableSolution,
       {},
       0},
      {"extreme values",
       {0.2, 1e-308, 0.5, 1, 0.8, 1e308},
       {o, o, o},
       AltSolverStatus::unusableSolution,
       {},
       0},
  };
  for (const Case& c : cases) {
    std::array<double, 3> q = c.given;
    const auto& x = c.pairs;
    ASSERT_EQ(solveLogLogisticAlt(x[0], x[1], x[2], x[3], x[4], x[5], q[0], q[1], q[2]), c.status)
        << c.what;
    // Refused rows leave the expected array at {}, which is all zeros and must not be compared.
    if (c.status != AltSolverStatus::solved) continue;
    // The 1 + |expected| factor keeps the tolerance usable when the expected loc is 0, where a
    // purely relative one would shrink to nothing. For loc 10 and 1e-9 it allows 1.1e-8.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(q[i], c.expected[i], c.tolerance * (1 + std::fabs(c.expected[i])))
          << c.what << " " << i;
  }
}

}  // namespace
}  // namespace kelvo
