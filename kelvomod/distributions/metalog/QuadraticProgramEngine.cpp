// The hand-off of one constrained-fit program to the optimisation engine.

#include "kelvomod/distributions/metalog/ConstrainedFit.h"

namespace kelvo {

// PLACEHOLDER: the optimisation engine's problem objects are not part of the
// build yet, so no program can be solved and every pass reports failure
// (the fit then returns false). Once they are, this body makes one problem
// and calls, in order: Init(solver type 1, k variables, nb constraints);
// the model's set_AllLinear(function type 4, variable type 4) with the 1 x k
// matrix of program.linear (array order -1); set_FcnQuadratic(4, the
// objective index, 4) with the k x k matrix of program.quadratic; set_AllLinear
// (function type 8, variable type 4) with the nb x k matrix of
// program.constraintsByColumn; Relation(nb codes 0, program.rightHandSides);
// the engine parameter "Iterations" set to 100; Optimize(-1, -1); then reads
// the status (0 and 1 are a solution, anything else is failure) and the k
// final values into a, whatever the status.
bool solveQuadraticProgram(const MetalogQuadraticProgram &, double *) { return false; }

}  // namespace kelvo
