#pragma once
// The equations that the gamma and logarithmic fits solve with the status
// root finders: callbacks of the StatusObjective form, whose context is an
// evaluator record (record[0] its count, never read; record[1] the constant
// of the equation).

#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

// psi(x) + c - ln x; status -1 when not finite. Zero at the gamma shape.
EvalStatus gammaShapeEquation(void* record, double x, double* out);

// (p/(p - 1))/ln(1 - p), the mean of the logarithmic distribution with
// parameter p; status 0.
EvalStatus logarithmicMean(void* record, double p, double* out);

}  // namespace kelvo
