#include "kelvomod/distributions/families/LogMeanFit.h"

#include "kelvomod/distributions/special/FitEquations.h"
#include "kelvomod/numeric/solvers/StatusRootFinders.h"

#include <cmath>

namespace kelvo {

double logMeanGap(std::int32_t count, const double* values, double mean, double floor) {
  double sum = 0.0;
  for (std::int32_t i = 1; i <= count; ++i) {
    const double v = values[i] <= 0.0 ? floor : values[i];
    sum += std::log(v / mean) / count;
  }
  if (sum >= 0.0) return 0.0;  // also turns -0 into 0
  return -sum;                 // NaN stays NaN
}

bool solveGammaShape(double t, double& shape) {
  double record[2] = {1.0, t};  // the count (never read) and the constant
  double lo = kGammaFitLogFloor;
  double hi = 1000.0;
  // The status is not needed: a bracket without a sign change fails below.
  bracketRootCheck(lo, hi, record, gammaShapeEquation);
  double root = shape;
  if (solveBrentStatus(lo, hi, record, gammaShapeEquation, 0.0, root) != 0) return false;
  shape = root;
  return true;
}

}  // namespace kelvo
