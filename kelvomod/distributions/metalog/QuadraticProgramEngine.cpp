// The hand-off of one constrained-fit program to the optimisation engine.

#include "kelvomod/distributions/metalog/ConstrainedFit.h"
#include "platform/brennix/solvers/CConstString.h"
#include "platform/brennix/solvers/CDoubleMatrix.h"
#include "platform/brennix/solvers/CProblem.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <vector>

namespace kelvo {

// Loads the k unknowns and nb rows of the program into a minimising problem, runs the solver and
// copies its final values into a, which needs room for k numbers. The copy comes before the status
// is judged, so a false return can leave values in a that are no solution; after a
// CSolverException a is as it was on entry.
bool solveQuadraticProgram(const MetalogQuadraticProgram& program, double* a) {
  using namespace Corvane;
  const int k = program.variableCount;
  const int nb = program.constraintCount;
  try {
    CProblem problem;
    problem.Init(Solver_Type_Minimize, k, nb);
    Corvane::CModel& model = problem.get_Model();
    model.set_AllLinear(Function_Type_Objective, Variable_Type_Decision,
                        CDoubleMatrix(Array_Order_ByColumn, 1, k, program.linear.data()));
    model.set_FcnQuadratic(Function_Type_Objective, problem.get_ObjectiveIndex(),
                           Variable_Type_Decision,
                           CDoubleMatrix(Array_Order_ByColumn, k, k, program.quadratic.data()));
    // The rows are stored column by column, so row r and column c sit at element r + c nb: with nb
    // = 3, row 1 of column 2 is element 7.
    model.set_AllLinear(
        Function_Type_Constraint, Variable_Type_Decision,
        CDoubleMatrix(Array_Order_ByColumn, nb, k, program.constraintsByColumn.data()));
    // Each row means r . a <= its right-hand side; a lower bound has to arrive with both sides
    // negated.
    const std::vector<_Cons_Rel> relations(static_cast<std::size_t>(nb), Cons_Rel_LE);
    problem.get_Functions().Relation(relations.data(), program.rightHandSides.data(), nb);
    problem.get_EngineParams()[CConstString(L"Iterations")].set_Value(100);
    problem.get_Solver().Optimize(Solve_Type_Default, Solve_Type_Default);
    const _Optimize_Status status = problem.get_Solver().get_OptimizeStatus();
    const std::vector<double> values = problem.get_Variables().get_FinalValue();
    for (int j = 0; j < k && j < static_cast<int>(values.size()); ++j) a[j] = values[j];
    // Statuses 0 and 1 both say that the final values are a solution.
    return status == Optimize_Status_Optimal || static_cast<int>(status) == 1;
  } catch (const CSolverException&) {
    return false;
  }
}

}  // namespace kelvo
