#include "kelvomod/distributions/special/DivisorFunctions.h"

#include <cmath>
#include <limits>

namespace kelvo {

double gcdOfDoubles(double a, double b) {
  if (a == 0.0) return b;
  if (b == 0.0) return a;
  // Remainders of infinities are NaN, on which the loop would never end.
  if (!std::isfinite(a) || !std::isfinite(b)) return std::numeric_limits<double>::quiet_NaN();
  double divisor = a;
  double remainder = std::fmod(b, a);
  while (remainder != 0.0) {
    const double next = std::fmod(divisor, remainder);
    divisor = remainder;
    remainder = next;
  }
  return divisor;
}

double lcmOfDoubles(double a, double b) {
  if (a == 0.0 || b == 0.0) return 0.0;
  return std::floor(a / gcdOfDoubles(a, b) * b + 0.5);
}

}  // namespace kelvo
