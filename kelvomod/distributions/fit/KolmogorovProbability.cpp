/*
 * Sums the alternating series term by term, carrying the size of the previous term for the
 * stopping test.
 */
#include "kelvomod/distributions/fit/KolmogorovProbability.h"

#include <cmath>

namespace kelvo {

double ksProbability(double lambda) {
  const double exponentFactor = -2.0 * lambda * lambda;
  double sum = 0.0;
  double sign = 2.0;
  double previousMagnitude = 0.0;
  for (int j = 1; j <= 100; ++j) {
    const double term = sign * std::exp(exponentFactor * j * j);
    sum += term;
    const double magnitude = std::fabs(term);
    if (magnitude <= 0.001 * previousMagnitude || magnitude <= 1e-8 * sum) return sum;
    sign = -sign;
    previousMagnitude = magnitude;
  }
  // At lambda = 0 the terms stay at 2 and -2, so neither stopping test is met.
  return 1.0;
}

}  // namespace kelvo
