#include "kelvomod/functions/rounding/RoundingRules.h"

#include "kelvomod/numeric/special/Elementary.h"

#include <cmath>

namespace kelvo {
namespace {

double signOf(double x) { return x < 0 ? -1.0 : 1.0; }

// From here on every double is whole, and a quotient's integer part can no
// longer be multiplied back exactly.
constexpr double kWholeDoubles = 9007199254740992.0;  // 2^53

// The integer part of x (toward zero) and whether x has a fraction.
struct Parts {
  explicit Parts(double x) : fraction(std::modf(x, &whole)) {}
  double whole = 0;
  double fraction;
};

bool oppositeSigns(double x, double s) { return (x > 0 && s < 0) || (x < 0 && s > 0); }

Rounded ok(double value) { return Rounded{value, 0}; }
Rounded failed(ErrorValueCode code) { return Rounded{0, code}; }

// 10 to the power of the digits cut toward zero (a fraction of 10 for
// negative digits).
double scaleOf(double digits) { return std::pow(10.0, std::trunc(digits)); }

}  // namespace

double roundToDigits(double x, double digits) {
  // 0 stays 0 also where the scale overflows (0 * infinity is NaN).
  if (x == 0) return x;
  const double p = std::pow(10.0, std::trunc(std::fabs(digits)));
  const bool up = digits >= 0;
  const double y = up ? x * p : x / p;
  // A quotient that underflows to 0 means that x lies below the place asked
  // for: it rounds to 0 (x / p is 0 also when p overflows).
  if (y == 0) return 0.0;
  Parts parts(y);
  if (parts.fraction == 0) return x;
  // The half-way test reads the exact binary product (or quotient), not its
  // rounding: 2.675 is 2.67499999999999982..., whose product with 100
  // rounds to 267.5 but lies below it. The rounding error of the product,
  // and the remainder of the quotient, have the sign of the difference.
  const double error = up ? std::fma(x, p, -y) : std::fma(-y, p, x);
  const double half = std::fabs(parts.fraction);
  const bool towardZero = y > 0 ? error < 0 : error > 0;
  double i = parts.whole;
  if (half > 0.5 || (half == 0.5 && !towardZero)) i = y >= 0 ? i + 1 : -(std::fabs(i) + 1);
  return up ? i / p : i * p;
}

double roundUpToDigits(double x, double digits) {
  if (x == 0) return x;
  const double p = scaleOf(digits);
  const double y = toFifteenDigits(x * p);
  // A product that underflows to 0 still has a fraction: x moves up to the
  // next multiple of 1 / p, which lies beyond the double range.
  Parts parts(y);
  if (parts.fraction == 0 && y != 0) return x;
  return signOf(x) * (std::fabs(parts.whole) + 1) / p;
}

double roundDownToDigits(double x, double digits) {
  const double p = scaleOf(digits);
  // Below every place that a double can hold, x rounds to 0; a product that
  // overflows has no fraction left, so x stays (the quotient would be 0 / 0
  // or infinity / p).
  if (p == 0) return 0.0;
  const double y = toFifteenDigits(x * p);
  if (!std::isfinite(y)) return x;
  Parts parts(y);
  if (parts.fraction == 0) return x;
  return parts.whole / p;
}

double roundToInteger(double x, double /*unused*/) {
  Parts parts(x);
  return x > 0 || parts.fraction == 0 ? parts.whole : parts.whole - 1;
}

double roundToEven(double x) {
  Parts parts(x);
  const double i = parts.whole;
  if (std::fmod(i, 2) != 0) return signOf(x) * (std::fabs(i) + 1);
  if (parts.fraction != 0) return signOf(x) * (std::fabs(i) + 2);
  return i;
}

double roundToOdd(double x) {
  if (x == 0) return 1;
  Parts parts(x);
  const double i = parts.whole;
  if (std::fmod(i, 2) == 0) return signOf(x) * (std::fabs(i) + 1);
  if (parts.fraction != 0) return signOf(x) * (std::fabs(i) + 2);
  return i;
}

Rounded roundToMultiple(double x, double multiple) {
  if (oppositeSigns(x, multiple)) return failed(errorvalue::num);
  if (x == 0 || multiple == 0) return ok(0);
  Parts q(x / multiple);
  if (q.fraction == 0) return ok(x);
  return ok((q.whole + (q.fraction >= 0.5 ? 1 : 0)) * multiple);
}

Rounded ceilingOf(double x, double significance) {
  if (oppositeSigns(x, significance)) return failed(errorvalue::num);
  if (x == 0 || significance == 0) return ok(0);
  Parts q(toFifteenDigits(x / significance));
  if (q.fraction == 0) return ok(x);
  return ok((q.whole + 1) * significance);
}

Rounded floorOf(double x, double significance) {
  if (oppositeSigns(x, significance)) return failed(errorvalue::num);
  if (x == 0) return ok(0);
  if (significance == 0) return failed(errorvalue::div0);
  Parts q(toFifteenDigits(x / significance));
  if (q.fraction == 0) return ok(x);
  return ok(q.whole * significance);
}

Rounded ceilingMathOf(double x, double significance, double mode) {
  if (significance == 0) return ok(0);
  Parts q(toFifteenDigits(x / significance));
  if (q.fraction == 0) return ok(x);
  if (x > 0) return ok((q.whole + 1) * significance);
  return ok((mode != 0 ? q.whole - 1 : q.whole) * significance);
}

Rounded floorMathOf(double x, double significance, double mode) {
  if (significance == 0) return failed(errorvalue::div0);
  Parts q(toFifteenDigits(x / significance));
  if (q.fraction == 0) return ok(x);
  if (x > 0 || mode != 0) return ok(q.whole * significance);
  return ok((q.whole - 1) * significance);
}

Rounded ceilingPreciseOf(double x, double significance) {
  if (significance == 0) return ok(0);
  Parts q(toFifteenDigits(x / significance));
  if (q.fraction == 0) return ok(x);
  return ok((x > 0 ? q.whole + 1 : q.whole) * significance);
}

Rounded floorPreciseOf(double x, double significance) {
  if (significance == 0) return failed(errorvalue::div0);
  Parts q(toFifteenDigits(x / significance));
  if (q.fraction == 0) return ok(x);
  return ok((x > 0 ? q.whole : q.whole - 1) * significance);
}

Rounded remainderOf(double x, double divisor) {
  if (divisor == 0) return failed(errorvalue::div0);
  const double q = x / divisor;
  double r = 0;
  if (std::fabs(q) < kWholeDoubles && std::fabs(x) < kWholeDoubles) {
    Parts parts(q);
    const double m = q > 0 || parts.fraction == 0 ? parts.whole : parts.whole - 1;
    r = x - m * divisor;
  } else {
    // The quotient's integer part times the divisor would lose digits: the
    // exact remainder of the two doubles instead.
    r = std::fmod(x, divisor);
  }
  // A remainder that is not 0 takes the divisor's sign.
  if (r != 0 && (r < 0) != (divisor < 0)) r += divisor;
  if (!std::isfinite(r)) return failed(errorvalue::num);
  return ok(r);
}

Rounded quotientOf(double x, double divisor) {
  if (divisor == 0) return failed(errorvalue::div0);
  return ok(std::trunc(x / divisor));
}

}  // namespace kelvo
