#include "platform/brennix/solvers/SmoothProgram.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane;

namespace {

// min exp(x) + x^4 over x in [0, 5], with the row 6x - 9 <= 100: the
// optimum is the bound x = 0. Ipopt searches within bounds relaxed by a
// little; the values reported are those at the bound itself: exp(0) = 1
// and 6*0 - 9 = -9, exactly.
TEST(SmoothProgramTest, ASolutionOnABoundReportsTheFunctionsThere) {
  SmoothProgram p;
  p.variables = 1;
  p.lower = {0};
  p.upper = {5};
  p.start = {1};
  p.rowLower = {-INFINITY};
  p.rowUpper = {100};
  p.evaluate = [](std::int32_t function, const std::vector<double>& x) {
    const double v = x[0];
    if (function == 0)
      return SmoothFunctionValue{std::exp(v) + std::pow(v, 4),
                                 {std::exp(v) + 4 * std::pow(v, 3)},
                                 {std::exp(v) + 12 * v * v}};
    return SmoothFunctionValue{6 * v - 9, {6}, {0}};
  };
  for (const bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "Bonmin" : "Ipopt");
    p.integer = {false};
    const ProgramSolution s = mixed ? solveMixedSmoothProgram(p) : solveSmoothProgram(p);
    ASSERT_EQ(s.outcome, ProgramOutcome::optimal);
    ASSERT_EQ(s.values.size(), 1u);
    EXPECT_EQ(s.values[0], 0);
    EXPECT_EQ(s.objective, 1);
    ASSERT_EQ(s.rowActivities.size(), 1u);
    EXPECT_EQ(s.rowActivities[0], -9);
  }
}

}  // namespace
