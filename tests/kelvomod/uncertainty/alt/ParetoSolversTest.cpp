#include "kelvomod/uncertainty/alt/ParetoSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

constexpr double kLeftOut = kAltAbsent;

// Both solvers take (p1, x1, p2, x2) and their two natural parameters in
// the family's order: (shape, scale) for the first kind, (scale, shape)
// for the second. Expected values: SciPy's pareto(b, scale) and
// lomax(c, scale) reproduce the pairs.
TEST(ParetoSolversTest, BothKindsFromPercentilesAndParameters) {
  using Solver = AltSolverStatus (*)(double, double, double, double, double&, double&);
  struct Case {
    const char* what;
    Solver solve;
    double p1, x1, p2, x2, first, second;
    AltSolverStatus status;
    double expectedFirst, expectedSecond;
    double tolerance;
  };
  const Solver first = solveParetoAlt;
  const Solver second = solvePareto2Alt;
  const Case cases[] = {
      {"pareto two percentiles", first, 0.5, 5 * std::sqrt(2.0), 0.9, 5 * std::sqrt(10.0), kLeftOut,
       kLeftOut, AltSolverStatus::solved, 2, 5, 1e-12},
      {"pareto other percentiles", first, 0.2, 3.4811916252095836, 0.6, 5.526047247960579, kLeftOut,
       kLeftOut, AltSolverStatus::solved, 1.5, 3, 1e-12},
      {"pareto percentile and scale", first, 0.5, 5 * std::sqrt(2.0), kLeftOut, kLeftOut, kLeftOut,
       5, AltSolverStatus::solved, 2, 5, 1e-12},
      {"pareto percentile and shape", first, 0.6, 5.526047247960579, kLeftOut, kLeftOut, 1.5,
       kLeftOut, AltSolverStatus::solved, 1.5, 3, 1e-12},
      {"pareto scale 0", first, kLeftOut, kLeftOut, kLeftOut, kLeftOut, 1, 0,
       AltSolverStatus::notPositive, 0, 0, 0},
      {"pareto falling pairs", first, 0.5, 8, 0.9, 6, kLeftOut, kLeftOut,
       AltSolverStatus::pairsRejected, 0, 0, 0},
      // Below the given scale: a negative shape, left to the distribution.
      {"pareto value below the scale", first, 0.5, 4, kLeftOut, kLeftOut, kLeftOut, 5,
       AltSolverStatus::solved, std::log(0.5) / std::log(1.25), 5, 1e-12},
      // The residual is negative at both ends of [0.1, 1.1]: the bracket
      // is widened until it changes sign.
      {"lomax two percentiles", second, 0.5, 10 * (std::sqrt(2.0) - 1), 0.9,
       10 * (std::sqrt(10.0) - 1), kLeftOut, kLeftOut, AltSolverStatus::solved, 10, 2, 1e-8},
      {"lomax other percentiles", second, 0.3, 0.04291225212034372, 0.95, 0.5414187574601007,
       kLeftOut, kLeftOut, AltSolverStatus::solved, 0.4, 3.5, 1e-8},
      {"lomax median and scale", second, 0.5, 10, kLeftOut, kLeftOut, 10, kLeftOut,
       AltSolverStatus::solved, 10, 1, 1e-12},
      {"lomax median and shape", second, 0.5, 10, kLeftOut, kLeftOut, kLeftOut, 1,
       AltSolverStatus::solved, 10, 1, 1e-12},
      {"lomax shape -1", second, kLeftOut, kLeftOut, kLeftOut, kLeftOut, 2, -1,
       AltSolverStatus::notPositive, 0, 0, 0},
      {"lomax scale alone", second, kLeftOut, kLeftOut, kLeftOut, kLeftOut, 2, kLeftOut,
       AltSolverStatus::underdetermined, 0, 0, 0},
      {"lomax values of both signs", second, 0.2, -1, 0.7, 3, kLeftOut, kLeftOut,
       AltSolverStatus::unusableSolution, 0, 0, 0},
      {"lomax extreme values", second, 0.2, 1e-308, 0.7, 1e308, kLeftOut, kLeftOut,
       AltSolverStatus::unusableSolution, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double a = c.first;
    double b = c.second;
    ASSERT_EQ(c.solve(c.p1, c.x1, c.p2, c.x2, a, b), c.status) << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    EXPECT_NEAR(a, c.expectedFirst, c.tolerance * std::fabs(c.expectedFirst)) << c.what;
    EXPECT_NEAR(b, c.expectedSecond, c.tolerance * std::fabs(c.expectedSecond)) << c.what;
  }
}

}  // namespace
}  // namespace kelvo
