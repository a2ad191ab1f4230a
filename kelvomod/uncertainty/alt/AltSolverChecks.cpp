/*
 * Gives the solvers their shared entry test on percentile pairs and exit test on solved
 * parameters, the latter also in the form of a status.
 */
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace kelvo {

bool checkPercentilePairs(double p1, double x1, double p2, double x2, double p3, double x3,
                          double p4, double x4) {
  const std::array<double, 4> p = {p1, p2, p3, p4};
  const std::array<double, 4> x = {x1, x2, x3, x4};
  for (std::size_t k = p.size(); k-- > 0;) {
    if (std::isnan(p[k])) continue;
    if (!isPercentileProbability(p[k])) return false;
    // Equal values fail as well as falling ones: (0.1, 5) with (0.9, 5) gives -0.8 * 0 = 0. An
    // absent earlier pair gives NaN, which passes.
    for (std::size_t i = 0; i < k; ++i)
      if ((p[i] - p[k]) * (x[i] - x[k]) <= 0) return false;
  }
  return true;
}

bool solutionIsUsable(std::initializer_list<double> solved) {
  for (double v : solved)
    if (!std::isfinite(v) || v == kAltUnsolved) return false;
  return true;
}

AltSolverStatus statusOfSolution(std::initializer_list<double> solved) {
  return solutionIsUsable(solved) ? AltSolverStatus::solved : AltSolverStatus::unusableSolution;
}

}  // namespace kelvo
