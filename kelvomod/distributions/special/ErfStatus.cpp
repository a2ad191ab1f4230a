/*
 * Wraps erfRational in the status-returning form, with the result passed through out.
 */
#include "kelvomod/distributions/special/ErfStatus.h"

#include "kelvomod/numeric/special/ErrorFunctions.h"

namespace kelvo {

EvalStatus erfStatus(double x, double* out) {
  *out = erfRational(x);
  return kEvalOk;
}

}  // namespace kelvo
