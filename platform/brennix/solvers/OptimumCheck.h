#pragma once
// The check of an engine's solution before it is reported as an optimum:
// the values lie within their bounds, the integer variables are whole and
// the rows' activities (A·x) within their limits, each within the engine's
// tolerance; and for a continuous program whose objective is known and
// whose engine gave the rows' duals y, the optimality conditions hold:
// with the gradient c + Hx at the solution, each variable's reduced cost
// d = c + Hx - Aᵀy is 0 between its bounds, not negative at its lower
// bound and not positive at its upper one, and each row's dual is 0 inside
// its limits, not negative at its lower limit and not positive at its
// upper one (the program minimises).

#include "platform/brennix/solvers/NamedProgram.h"

#include <string>
#include <vector>

namespace Corvane {

// The reduced costs c + Hx - Aᵀy at the solution, from its values and its
// rows' duals, for a program with its objective and rows.
std::vector<double> reducedCostsAt(const NamedProgram& named, const ProgramSolution& solution);

// The first condition that the solution breaks, as a sentence naming the
// variable or constraint; empty when it meets them all. The engine's
// tolerance is relative to the size of each bound (at least 1).
std::wstring optimumFault(const NamedProgram& named, const ProgramSolution& solution,
                          double tolerance);

}  // namespace Corvane
