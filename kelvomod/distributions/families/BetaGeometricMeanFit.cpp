/*
 * Fits the two beta shapes by reducing the sample to the geometric means of x and 1 - x and
 * looking these up in kBetaFitTable. The table holds the smaller mean first, so the means are
 * ordered before the search and the shapes exchanged back afterwards. The result is a linear
 * interpolation between the matching row and the one before it.
 */
#include "kelvomod/distributions/families/BetaFitTable.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

bool betaGeometricMeanFit(int count, const double* values, double& alpha1, double& alpha2) {
  if (!values || count <= 0) return false;
  double logSum = 0.0;
  double logComplementSum = 0.0;
  for (int i = 1; i <= count; ++i) {
    // A value of 0 makes the logarithm minus infinity and the geometric mean 0, which the clamp
    // below raises to 0.01.
    logSum += std::log(values[i]);
    logComplementSum += std::log1p(-values[i]);
  }
  const double g1 = std::exp(logSum / count);
  const double g2 = std::exp(logComplementSum / count);
  if (std::isnan(g1) || std::isnan(g2)) return false;
  const bool exchange = g1 > g2;
  const double gs = std::clamp(std::min(g1, g2), 0.01, 0.49);
  const double gl = std::max(std::max(g1, g2), 0.01);
  const BetaFitRow* t = kBetaFitTable;
  // The search starts at 1 so that row j - 1 exists.
  for (int j = 1; j < kBetaFitRows; ++j) {
    if (t[j].g >= gs && t[j].h >= gl) {
      const double w = (gl - t[j - 1].h) / (t[j].h - t[j - 1].h);
      const double c = t[j - 1].c + w * (t[j].c - t[j - 1].c);
      const double d = t[j - 1].d + w * (t[j].d - t[j - 1].d);
      alpha1 = exchange ? d : c;
      alpha2 = exchange ? c : d;
      return true;
    }
  }
  return false;
}

}  // namespace kelvo
