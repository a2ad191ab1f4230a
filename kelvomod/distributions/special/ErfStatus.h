#pragma once
// The error function with a status, as the worksheet functions and the
// error-function distribution call it.

#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

// Writes erf(x) to out; always kEvalOk.
EvalStatus erfStatus(double x, double* out);

}  // namespace kelvo
