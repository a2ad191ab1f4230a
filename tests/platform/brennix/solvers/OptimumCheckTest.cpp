#include "platform/brennix/solvers/OptimumCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Corvane {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// min x² − 6x over [lower, upper] (H = 2, c = −6), with the row x + y
// between rowLower and rowUpper when rows is set (y in [0, 10], not in the
// objective).
NamedProgram parabolaProgram(double lower, double upper, bool rows = false,
                             double rowLower = -kUnbounded, double rowUpper = kUnbounded) {
  NamedProgram named;
  BoundedProgram& p = named.program;
  named.variableNames = {L"x"};
  p.variables = 1;
  p.lower = {lower};
  p.upper = {upper};
  p.integer = {false};
  p.objective = {-6};
  p.hessian = {2};
  if (rows) {
    named.variableNames.push_back(L"y");
    p.variables = 2;
    p.lower.push_back(0);
    p.upper.push_back(10);
    p.integer.push_back(false);
    p.objective.push_back(0);
    p.hessian = {2, 0, 0, 0};
    p.rows = {1, 1};
    p.rowLower = {rowLower};
    p.rowUpper = {rowUpper};
    named.rowNames = {L"c"};
  }
  return named;
}

ProgramSolution solutionAt(std::vector<double> values, std::vector<double> activities = {},
                           std::vector<double> duals = {}) {
  ProgramSolution s;
  s.outcome = ProgramOutcome::optimal;
  s.reducedCosts.assign(values.size(), 0.0);
  s.values = std::move(values);
  s.rowActivities = std::move(activities);
  s.duals = std::move(duals);
  return s;
}

TEST(OptimumCheck, OnlyAPointThatMeetsTheOptimalityConditionsPasses) {
  struct Case {
    const char* what;
    NamedProgram program;
    ProgramSolution solution;
    const wchar_t* fault;  // in the sentence; empty: the point passes
  };
  const double nan = std::nan("");
  NamedProgram integerProgram = parabolaProgram(0, 10);
  integerProgram.program.integer = {true};
  const Case cases[] = {
      {"the optimum inside", parabolaProgram(0, 10), solutionAt({3}), L""},
      {"the optimum at the lower bound", parabolaProgram(4, 10), solutionAt({4}), L""},
      {"the optimum at the upper bound", parabolaProgram(-5, 1), solutionAt({1}), L""},
      // What Clp's quadratic simplex once reported as optimal.
      {"a lower bound the objective falls from", parabolaProgram(0, 10), solutionAt({0}),
       L"falls along the variable x (reduced cost -6)"},
      {"an upper bound the objective falls from", parabolaProgram(0, 2), solutionAt({0}),
       L"falls along the variable x"},
      {"a point between the bounds", parabolaProgram(0, 10), solutionAt({2.5}),
       L"falls along the variable x"},
      {"a value beyond its bound", parabolaProgram(4, 10), solutionAt({3}),
       L"the variable x at 3 is outside its bounds"},
      {"a value that is not a number", parabolaProgram(0, 10), solutionAt({nan}),
       L"outside its bounds"},
      {"a whole value", integerProgram, solutionAt({3}), L""},
      {"a fraction of an integer", integerProgram, solutionAt({3.5}),
       L"the integer variable x is 3.5"},
      // x + y <= 2 binds at (2, 0): the gradient −2 is priced by the dual
      // −2 of the row at its upper limit; y's reduced cost 0 − (−2) = 2 at
      // its lower bound.
      {"a binding row priced by its dual", parabolaProgram(0, 10, true, -kUnbounded, 2),
       solutionAt({2, 0}, {2}, {-2}), L""},
      {"a binding row with the wrong sign", parabolaProgram(0, 10, true, 2, kUnbounded),
       solutionAt({2, 0}, {2}, {-2}), L"the dual value -2 of the constraint c has the wrong sign"},
      {"a row that is not met", parabolaProgram(0, 10, true, -kUnbounded, 2),
       solutionAt({3, 0}, {3}, {0}), L"the constraint c is not met"},
      {"an unpriced binding row", parabolaProgram(0, 10, true, -kUnbounded, 2),
       solutionAt({2, 0}, {2}, {0}), L"falls along the variable x"},
  };
  for (const Case& c : cases) {
    const std::wstring fault = optimumFault(c.program, c.solution, 1e-6);
    if (*c.fault == L'\0') {
      EXPECT_EQ(fault, L"") << c.what;
    } else {
      EXPECT_NE(fault.find(c.fault), std::wstring::npos)
          << c.what << ": " << std::string(fault.begin(), fault.end());
    }
  }
}

// Without the duals (integer programs) or the objective (smooth ones) only
// the bounds and rows are checked.
TEST(OptimumCheck, WithoutDualsOnlyFeasibilityIsChecked) {
  NamedProgram program = parabolaProgram(0, 10, true, -kUnbounded, 2);
  ProgramSolution s = solutionAt({0, 0}, {0}, {std::nan("")});
  EXPECT_EQ(optimumFault(program, s, 1e-6), L"");
  s.values = {11, 0};
  EXPECT_NE(optimumFault(program, s, 1e-6).find(L"outside its bounds"), std::wstring::npos);
  NamedProgram smooth = parabolaProgram(0, 10);
  smooth.program.objective.clear();
  EXPECT_EQ(optimumFault(smooth, solutionAt({0}), 1e-6), L"");
}

}  // namespace
}  // namespace Corvane
