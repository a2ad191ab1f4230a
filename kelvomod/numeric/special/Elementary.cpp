#include "kelvomod/numeric/special/Elementary.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kelvo {

double twoSumError(double a, double b) {
  const double s = a + b;
  const double t = s - a;
  return (a - (s - t)) + (b - t);
}

double compensatedExp(std::initializer_list<double> terms) {
  double sum = 0.0;
  double err = 0.0;
  for (double t : terms) {
    err += twoSumError(sum, t);
    sum += t;
  }
  // Below 2^-27, exp(err) is 1 + err to within rounding (err^2 / 2 < 2^-55).
  const double errFactor = std::fabs(err) < 0x1p-27 ? 1.0 + err : std::exp(err);
  const double value = errFactor * std::exp(sum);
  // A term that the sum absorbs entirely (ln x times a shape past 1e150)
  // leaves it in err: exp(err) overflows where exp(sum) underflows, or the
  // reverse, and the rounded total decides instead of 0 * inf.
  const double total = sum + err;
  return std::isnan(value) && !std::isnan(total) ? std::exp(total) : value;
}

namespace {

// 1/(2k + 1) for k = 0..kOddReciprocalCount - 1, rounded once.
constexpr int kOddReciprocalCount = 32;
constexpr std::array<double, kOddReciprocalCount> kOddReciprocals = [] {
  std::array<double, kOddReciprocalCount> r{};
  for (int k = 0; k < kOddReciprocalCount; ++k) r[k] = 1.0 / (2.0 * k + 1.0);
  return r;
}();

}  // namespace

double atanhSeries(double x) {
  if (x == 0.0) return 0.0;
  const double m = std::fabs(x);
  const double m2 = m * m;
  // The terms m^(2k+1) / (2k+1): each power from the last by one product,
  // the first divisions as products with the kept reciprocals.
  double power = m;
  double s = 0.0;
  for (int k = 1;; ++k) {
    power *= m2;
    const double t = k < kOddReciprocalCount ? power * kOddReciprocals[k] : power / (2.0 * k + 1.0);
    s += t;
    if (t < kEpsilon * s || !std::isfinite(t)) break;
  }
  return std::copysign(m + s, x);
}

double log1pSafe(double x) {
  const double m = std::fabs(x);
  if (m >= 0.375) return std::log(1.0 + x);
  if (x == 0.0) return 0.0;
  if (m <= 4.440892098500626e-16) return x * (1.0 - x / 2.0);
  return 2.0 * atanhSeries(x / (x + 2.0));
}

double log1pMinusX(double x) {
  if (x == 0.0) return 0.0;
  if (std::fabs(x) >= 1.0) return std::log(x + 1.0) - x;
  const double b = x / (x + 2.0);
  const double c = b * b;
  double d = 2.0 * c / 3.0;
  double t = d;
  for (int k = 1;; ++k) {
    t = t * c * (2.0 * k + 1.0) / (2.0 * k + 3.0);
    d += t;
    if (std::fabs(t) < kEpsilon * std::fabs(d) || !std::isfinite(t)) break;
  }
  return (d - x) * b;
}

double expm1Safe(double x) {
  if (std::fabs(x) > 1.0) return std::exp(x) - 1.0;
  if (x == 0.0) return 0.0;
  if (std::fabs(x) < kEpsilon) return x;
  const double u = std::exp(x);
  const double v = (u - 1.0) + twoSumError(-1.0, u);
  return v * x / std::log(u);
}

double inverseHyperbolicSine(double x) {
  if (x == 0.0) return 0.0;
  const double m = std::fabs(x);
  double r;
  if (m >= 0.5) {
    if (m >= std::sqrt(kDoubleMax)) r = std::log(m) + kLn2;
    else r = std::log(m + std::sqrt(1.0 + m * m));
  } else {
    const double m2 = m * m;
    double term = m;
    r = m;
    for (int k = 0;; ++k) {
      // term_{k+1} = term_k * -(2k+1)(k+1/2) / ((2k+3)(k+1)) * m^2
      term *= -(2.0 * k + 1.0) * (k + 0.5) / ((2.0 * k + 3.0) * (k + 1.0)) * m2;
      r += term;
      if (std::fabs(term) < kEpsilon * std::fabs(r) || !std::isfinite(term)) break;
    }
  }
  return std::copysign(r, x);
}

double sqrtWrap(double x) { return std::sqrt(x); }
double tanWrap(double x) { return std::tan(x); }

double powInt(double x, int n) {
  // The powers that pow gives exactly (1 for every x, also NaN) are
  // written out.
  if (n == 0) return 1.0;
  if (n == 1) return x;
  if (n == 2) return x * x;
  return std::pow(x, n);
}

double powIntegerBase(std::int32_t x, std::int32_t n) {
  const double b = x;
  return n == 2 ? b * b : std::pow(b, n);
}

double hypotSafe(double a, double b) {
  const double A = std::fabs(a);
  const double B = std::fabs(b);
  if (B < A) {
    const double r = B / A;
    return A * std::sqrt(1.0 + r * r);
  }
  if (b == 0.0) return 0.0;
  const double r = A / B;
  return B * std::sqrt(1.0 + r * r);
}

double toFifteenDigits(double y) {
  // Below this magnitude a double holds more digits than the 15 significant ones.
  constexpr double kFifteenDigits = 1e15;
  if (!std::isfinite(y) || std::fabs(y) >= kFifteenDigits) return y;
  // The 15 digits written exactly and read back exactly, with no locale.
  char text[32];
  const char* end =
      std::to_chars(text, text + sizeof text, y, std::chars_format::scientific, 14).ptr;
  double rounded = y;
  std::from_chars(text, end, rounded);
  return rounded;
}

}  // namespace kelvo
