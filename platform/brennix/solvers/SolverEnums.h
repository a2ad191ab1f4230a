#pragma once

namespace Corvane {

// Kind of engine a problem is set up for.
enum _Solver_Type { Solver_Type_Minimize = 1 };

// How a matrix's data are laid out: row after row, or column after column.
enum _Array_Order { Array_Order_ByRow = 1, Array_Order_ByColumn = -1 };

// Which functions of a model a call sets.
enum _Function_Type { Function_Type_Objective = 4, Function_Type_Constraint = 8 };

// Which variables of a model a call sets.
enum _Variable_Type { Variable_Type_Decision = 4 };

// Relation of a constraint function to its right-hand side.
enum _Cons_Rel { Cons_Rel_LE = 0 };

// What an optimisation run does; the default runs the whole solve.
enum _Solve_Type { Solve_Type_Default = -1 };

// Outcome of an optimisation run.
enum _Optimize_Status {
  Optimize_Status_NotRun = -1,
  Optimize_Status_Optimal = 0,
  Optimize_Status_Infeasible = 5,
  Optimize_Status_Unbounded = 6,
  Optimize_Status_IterationLimit = 10,
  Optimize_Status_Failed = 20,
};

}  // namespace Corvane
