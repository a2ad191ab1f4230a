#pragma once
// A metalog distribution fitted to a sample by the engine's least-squares
// metalog fit, as the synthetic-data generator models each column: k terms
// (2..16) in the standard order 1, L, uL, u, u^2, u^2 L, ... of the
// probability y (u = y - 1/2, L = ln(y / (1 - y))), fitted at the plotting
// positions (r - 0.5) / n of the sorted sample; with both bounds finite the
// sample is taken through the logit transform ln((x - lower) / (upper - x))
// first, and one bound alone is read as none.

#include <vector>

namespace Vexaro {

struct MetalogMarginal {
  std::vector<double> coefficients;
  double lower;
  double upper;

  // k terms fitted to sample (at least k values strictly inside finite
  // bounds); a singular fit throws.
  static MetalogMarginal fitted(std::vector<double> sample, int k, double lower, double upper);
  // The quantile at probability y, 0 < y < 1.
  double quantile(double y) const;
  // The probability at x: the quantile function inverted by bisection.
  double probability(double x) const;
  // The Kolmogorov-Smirnov statistic of sample against this distribution:
  // the largest distance between its empirical and the metalog's
  // cumulative distribution.
  double kolmogorovSmirnov(std::vector<double> sample) const;
};

}  // namespace Vexaro
