/*
 * Solves small quadratic programs with known answers through the solver's object interface and
 * checks status and values. Each program is a ProgramCase, which solveThroughCalls turns into a
 * CProblem in a fixed order: Init with the sizes, linear costs, quadratic costs, constraint rows,
 * right-hand sides, iteration limit, then Optimize. Status and values are read back only after
 * that. The remaining tests make calls that must throw and read one array in both storage orders.
 */
#include "platform/brennix/solvers/CConstString.h"
#include "platform/brennix/solvers/CDoubleMatrix.h"
#include "platform/brennix/solvers/CProblem.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Corvane;

namespace {

// The objective is cᵀx + xᵀQx without a factor of one half: with c = -2 and q = 1 the slope 2x - 2
// vanishes at x = 1, where a halved form would give 2. Programs without an optimum leave
// `expected` empty.
struct ProgramCase {
  const char* name;
  int k;
  std::vector<double> c;  // linear part
  std::vector<double> q;  // xᵀQx, row after row
  int nb;
  std::vector<double> a;  // constraint rows, column after column
  std::vector<double> r;
  std::vector<double> expected;
};

// Sets up and solves a program through the same calls, in the same order,
// as the constrained metalog fit makes them.
struct CallsOutcome {
  _Optimize_Status status;
  std::vector<double> values;
};

CallsOutcome solveThroughCalls(const ProgramCase& p) {
  CProblem problem;
  problem.Init(Solver_Type_Minimize, p.k, p.nb);
  {
    // Each matrix lives only inside its block, so it is gone when Optimize runs: the problem has
    // to keep what it needs from it.
    CDoubleMatrix linear(Array_Order_ByColumn, 1, p.k, p.c.data());
    problem.get_Model().set_AllLinear(Function_Type_Objective, Variable_Type_Decision, linear);
  }
  {
    CDoubleMatrix quadratic(Array_Order_ByColumn, p.k, p.k, p.q.data());
    int objective = problem.get_ObjectiveIndex();
    problem.get_Model().set_FcnQuadratic(Function_Type_Objective, objective, Variable_Type_Decision,
                                         quadratic);
  }
  {
    CDoubleMatrix rows(Array_Order_ByColumn, p.nb, p.k, p.a.data());
    problem.get_Model().set_AllLinear(Function_Type_Constraint, Variable_Type_Decision, rows);
  }
  // All rows are `<=` rows, so a lower limit is written negated: x >= 1 becomes -x <= -1. With nb
  // = 0 both lists are empty and the call must still work.
  std::vector<_Cons_Rel> relations(p.nb, Cons_Rel_LE);
  problem.get_Functions().Relation(relations.data(), p.r.data(), p.nb);
  {
    CEngineParam iterations = problem.get_EngineParams()[CConstString(L"Iterations")];
    iterations.set_Value(100.0);
  }
  problem.get_Solver().Optimize(Solve_Type_Default, Solve_Type_Default);
  return {problem.get_Solver().get_OptimizeStatus(), problem.get_Variables().get_FinalValue()};
}

}  // namespace

// Optimal programs; the three-variable answer solves the KKT system with
// NumPy (only the second constraint is active).
TEST(QuadraticProgram, SolvesConvexProgramsUnderLessOrEqualConstraints) {
  const std::vector<ProgramCase> cases = {
      {"(x-1)^2+(y-2)^2 with x+y<=2", 2, {-2, -4}, {1, 0, 0, 1}, 1, {1, 1}, {2}, {0.5, 1.5}},
      {"constraint not binding", 2, {-2, -4}, {1, 0, 0, 1}, 1, {1, 1}, {10}, {1, 2}},
      {"three variables, one of two binding",
       3,
       {-1, 2, -3},
       {4, 1, 0, 1, 3, 0.5, 0, 0.5, 2},
       2,
       {1, -1, 1, 0, 1, 2},  // rows (1, 1, 1) and (-1, 0, 2), column after column
       {0.5, -0.2},
       {0.43874346, -0.49947644, 0.11937173}},
      {"a constraint given twice", 1, {0}, {1}, 2, {-1, -1}, {-3, -3}, {3}},
      {"only the symmetric part counts", 2, {-2, -4}, {1, 0.5, -0.5, 1}, 0, {}, {}, {1, 2}},
      {"no constraint", 2, {-2, -4}, {1, 0, 0, 1}, 0, {}, {}, {1, 2}},
  };
  for (const auto& p : cases) {
    SCOPED_TRACE(p.name);
    CallsOutcome outcome = solveThroughCalls(p);
    EXPECT_EQ(outcome.status, Optimize_Status_Optimal);
    // The sizes have to agree before the loop indexes both vectors.
    ASSERT_EQ(outcome.values.size(), p.expected.size());
    for (size_t i = 0; i < p.expected.size(); ++i)
      EXPECT_NEAR(outcome.values[i], p.expected[i], 1e-7);
  }
}

TEST(QuadraticProgram, InfeasibleAndUnboundedProgramsAreNotOptimal) {
  ProgramCase infeasible{"x<=-1 and x>=1", 1, {0}, {1}, 2, {1, -1}, {-1, -1}, {}};
  // Minimizing x alone is unbounded only if variables carry no implied lower limit of 0; with one,
  // x = 0 would be optimal.
  ProgramCase unbounded{"linear, no lower limit", 1, {1}, {0}, 0, {}, {}, {}};
  EXPECT_EQ(solveThroughCalls(infeasible).status, Optimize_Status_Infeasible);
  EXPECT_EQ(solveThroughCalls(unbounded).status, Optimize_Status_Unbounded);
}

TEST(QuadraticProgram, BadCallsThrowTheEngineException) {
  CProblem problem;
  EXPECT_THROW(problem.Init(Solver_Type_Minimize, 0, 0), CSolverException);
  // The refused Init must leave the object usable, as this second one sets up the rest of the
  // test.
  problem.Init(Solver_Type_Minimize, 2, 1);
  const double data[] = {1, 2, 3};
  CDoubleMatrix wrongSize(Array_Order_ByRow, 1, 3, data);
  EXPECT_THROW(
      problem.get_Model().set_AllLinear(Function_Type_Objective, Variable_Type_Decision, wrongSize),
      CSolverException);
  try {
    problem.get_EngineParams()[CConstString(L"Tolerance")];
    FAIL() << "an unknown parameter was accepted";
  } catch (const CSolverException& e) {
    EXPECT_EQ(e.get_ErrorCode(), kSolverErrorUnknownParameter);
    EXPECT_NE(e.get_Description().find(L"Tolerance"), std::wstring::npos);
  }
  // Constraints announced but never given.
  EXPECT_THROW(problem.get_Solver().Optimize(Solve_Type_Default, Solve_Type_Default),
               CSolverException);
  // An Optimize that throws leaves no result behind: the status stays NotRun and the values read
  // as NaN.
  EXPECT_EQ(problem.get_Solver().get_OptimizeStatus(), Optimize_Status_NotRun);
  EXPECT_TRUE(std::isnan(problem.get_Variables().get_FinalValue()[0]));
}

// Array orders: the same data read row after row and column after column.
TEST(QuadraticProgram, MatrixReadsEitherArrayOrder) {
  // By row, element (r, c) is data[r * 3 + c], so (1, 0) is data[3] = 4. By column it is data[c *
  // 2 + r], so (1, 0) is data[1] = 2 and (0, 2) is data[4] = 5.
  const double data[] = {1, 2, 3, 4, 5, 6};
  CDoubleMatrix byRow(Array_Order_ByRow, 2, 3, data);
  CDoubleMatrix byColumn(Array_Order_ByColumn, 2, 3, data);
  EXPECT_EQ(byRow.at(1, 0), 4);
  EXPECT_EQ(byColumn.at(1, 0), 2);
  EXPECT_EQ(byColumn.at(0, 2), 5);
}
