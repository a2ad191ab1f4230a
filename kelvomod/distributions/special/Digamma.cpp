/*
 * Evaluates psi by an asymptotic series in 1/y^2, which is accurate only for larger arguments,
 * hence the shift beforehand.
 */
#include "kelvomod/distributions/special/Digamma.h"

#include <cmath>
#include <limits>

namespace kelvo {

double digamma(double x) {
  if (x <= 0.0) return std::numeric_limits<double>::quiet_NaN();
  int shifts = 0;
  double y = x;
  while (y < 6.0) {
    y += 1.0;
    ++shifts;
  }
  const double r = 1.0 / (y * y);
  double psi = std::log(y) - 1.0 / (2.0 * y) -
               r * (1.0 / 12.0 -
                    r * (1.0 / 120.0 -
                         r * (1.0 / 252.0 -
                              r * (1.0 / 240.0 -
                                   r * (5.0 / 660.0 - r * (691.0 / 32760.0 - r / 12.0))))));
  // Undoes the shift by psi(y) = psi(y - 1) + 1/(y - 1): x = 4.5 became 6.5, so 1/5.5 and 1/4.5
  // come off.
  for (int k = 1; k <= shifts; ++k) psi -= 1.0 / (y - k);
  return psi;
}

}  // namespace kelvo
