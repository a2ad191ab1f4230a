/*
 * Both functions rest on library routines: erfc for the probability, kelvo::normalInvStd for its
 * inverse.
 */
#include "platform/pellum/NormalDistribution.h"

#include "kelvomod/numeric/special/ErrorFunctions.h"

#include <cmath>
#include <limits>

namespace Vexaro {

double normalProbability(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

double normalQuantile(double p) {
  // The negated test also catches a NaN p.
  if (!(p > 0.0 && p < 1.0)) return std::numeric_limits<double>::quiet_NaN();
  return kelvo::normalInvStd(p);
}

}  // namespace Vexaro
