/*
 * Checks that the Pearson V and Pearson VI solvers recover known parameters from percentiles,
 * alone or mixed with given parameters, and that input they cannot use yields the expected status.
 * Both tests run a table: percentile pairs and parameters go in, with a marker for what is not
 * given, and the solver writes its answer over the parameter arguments. The status is compared
 * first, the parameters only for solved rows. The percentile constants belong to distributions
 * with known parameters, so the solved rows built from them must lead back to those.
 */
#include "kelvomod/uncertainty/alt/PearsonSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace kelvo {
namespace {

// Stands for an argument that is not given. It has to differ from 0, which the tables pass as a
// real value: a shape to refuse or a percentile value.
constexpr double kPearsonOpen = kAltAbsent;
// SciPy: invgamma(3, scale=2).ppf(0.2), .ppf(0.8).
constexpr double kInvGamma3By2At02 = 0.4673956633575396;
// A Pearson V value is the scale divided by a gamma value, so its upper percentile comes from the
// lower gamma one: 2 / 1.30289 = 1.535, the 0.2 quantile of a gamma with shape 3.
constexpr double kInvGamma3By2At08 = 1.3028940772873572;
// SciPy: betaprime(2, 3, scale=5).ppf(0.2), .ppf(0.5), .ppf(0.8).
constexpr double kBetaPrime23By5At02 = 1.347732291129926;
// X / (X + scale) turns this into a beta value: 3.13971 / 8.13971 = 0.3857, the median of beta(2,
// 3).
constexpr double kBetaPrime23By5At05 = 3.1397108849540767;
constexpr double kBetaPrime23By5At08 = 6.974716330774539;

TEST(PearsonSolversTest, PearsonFiveFromPercentilesAndParameters) {
  constexpr double o = kPearsonOpen;
  struct Case {
    const char* what;
    double p1, x1, p2, x2, shape, scale;
    AltSolverStatus status;
    // Rows that expect a refusal put 0 here; the loop moves on before these are read.
    double expectedShape, expectedScale, tolerance;
  };
  const Case cases[] = {
      {"two percentiles", 0.2, kInvGamma3By2At02, 0.8, kInvGamma3By2At08, o, o,
       AltSolverStatus::solved, 3, 2, 1e-7},
      // The standard gamma median with shape 1 is ln 2.
      {"median and shape 1", 0.5, 10, o, o, 1, o, AltSolverStatus::solved, 1, 6.931471805599453,
       1e-14},
      {"percentile and scale", 0.8, kInvGamma3By2At08, o, o, o, 2, AltSolverStatus::solved, 3, 2,
       1e-8},
      {"shape 0", 0.5, 10, o, o, 0, o, AltSolverStatus::notPositive, 0, 0, 0},
      {"scale -2", 0.5, 10, o, o, o, -2, AltSolverStatus::notPositive, 0, 0, 0},
      {"falling pairs", 0.2, 2, 0.8, 1, o, o, AltSolverStatus::pairsRejected, 0, 0, 0},
      {"percentile alone", 0.5, 10, o, o, o, o, AltSolverStatus::underdetermined, 0, 0, 0},
      // A Pearson V value is positive; 0 would become an infinite gamma value.
      {"median 0 and scale", 0.5, 0, o, o, o, 2, AltSolverStatus::unusableSolution, 0, 0, 0},
      {"negative value and scale", 0.5, -1, o, o, o, 2, AltSolverStatus::unusableSolution, 0, 0, 0},
      {"values of both signs", 0.2, -1, 0.8, 1, o, o, AltSolverStatus::unusableSolution, 0, 0, 0},
      {"zero lower value", 0.2, 0, 0.8, 1, o, o, AltSolverStatus::unusableSolution, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Copies, because the solver takes both by reference and the table is const. They carry the
    // given value or the marker in and the answer out.
    double shape = c.shape;
    double scale = c.scale;
    // A wrong status ends the whole test, so the rows after it do not run.
    ASSERT_EQ(solvePearson5Alt(c.p1, c.x1, c.p2, c.x2, shape, scale), c.status) << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    // The bound is relative: a tolerance of 1e-7 and an expected shape of 3 allow 3e-7. It needs
    // no absolute value as long as solved rows expect positive parameters.
    EXPECT_NEAR(shape, c.expectedShape, c.tolerance * c.expectedShape) << c.what;
    EXPECT_NEAR(scale, c.expectedScale, c.tolerance * c.expectedScale) << c.what;
  }
}

TEST(PearsonSolversTest, PearsonSixFromPercentilesAndParameters) {
  constexpr double o = kPearsonOpen;
  const double a = kBetaPrime23By5At02;
  const double b = kBetaPrime23By5At05;
  const double c8 = kBetaPrime23By5At08;
  struct Case {
    const char* what;
    // Flat list p1, x1, p2, x2, p3, x3, with the marker in both places of an unused pair.
    std::array<double, 6> pairs;
    // Same order as the solver's last three arguments: shape1, shape2, scale. The expected array
    // follows it too.
    std::array<double, 3> given;
    AltSolverStatus status;
    std::array<double, 3> expected;
    double tolerance;
  };
  // Three unknowns need three quantities, so solved rows make up for each missing percentile with
  // a given parameter. One percentile and shape1 are only two, hence underdetermined. The rows
  // with three percentiles pass the same pairs in different orders and must agree.
  const Case cases[] = {
      {"three percentiles",
       {0.2, a, 0.5, b, 0.8, c8},
       {o, o, o},
       AltSolverStatus::solved,
       {2, 3, 5},
       1e-8},
      {"three percentiles, upper first",
       {0.8, c8, 0.2, a, 0.5, b},
       {o, o, o},
       AltSolverStatus::solved,
       {2, 3, 5},
       1e-8},
      {"three percentiles, middle last",
       {0.2, a, 0.8, c8, 0.5, b},
       {o, o, o},
       AltSolverStatus::solved,
       {2, 3, 5},
       1e-8},
      {"two percentiles and shape1",
       {0.2, a, 0.8, c8, o, o},
       {2, o, o},
       AltSolverStatus::solved,
       {2, 3, 5},
       1e-8},
      {"two percentiles and shape2",
       {0.2, a, 0.8, c8, o, o},
       {o, 3, o},
       AltSolverStatus::solved,
       {2, 3, 5},
       1e-8},
      {"two percentiles and scale",
       {0.2, a, 0.8, c8, o, o},
       {o, o, 5},
       AltSolverStatus::solved,
       {2, 3, 5},
       1e-7},
      {"percentile and shapes",
       {0.5, b, o, o, o, o},
       {2, 3, o},
       AltSolverStatus::solved,
       {2, 3, 5},
       1e-12},
      // Shapes 1 and 1 make X / (X + scale) uniform.
      {"median of uniform shapes",
       {0.5, 10, o, o, o, o},
       {1, 1, o},
       AltSolverStatus::solved,
       {1, 1, 10},
       1e-14},
      {"percentile, shape1 and scale",
       {0.5, b, o, o, o, o},
       {2, o, 5},
       AltSolverStatus::solved,
       {2, 3, 5},
       1e-8},
      {"percentile, shape2 and scale",
       {0.5, b, o, o, o, o},
       {o, 3, 5},
       AltSolverStatus::solved,
       {2, 3, 5},
       1e-8},
      {"shape1 0", {0.5, b, o, o, o, o}, {0, 3, o}, AltSolverStatus::notPositive, {}, 0},
      {"scale negative", {0.5, b, o, o, o, o}, {2, o, -5}, AltSolverStatus::notPositive, {}, 0},
      {"falling pairs", {0.2, c8, 0.8, a, o, o}, {2, o, o}, AltSolverStatus::pairsRejected, {}, 0},
      {"percentile and shape1",
       {0.5, b, o, o, o, o},
       {2, o, o},
       AltSolverStatus::underdetermined,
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
    ASSERT_EQ(solvePearson6Alt(x[0], x[1], x[2], x[3], x[4], x[5], q[0], q[1], q[2]), c.status)
        << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(q[i], c.expected[i], c.tolerance * c.expected[i]) << c.what << " " << i;
  }
}

}  // namespace
}  // namespace kelvo
