// The elementary functions of affine forms. A non-linear f over the range
// R of the argument is replaced by its chord, of slope s, plus the interval
// D of the deviations f(t) - s t at the ends of R and at the points where
// f' = s (the chord's tangent points); the line s x + D then encloses f
// over R. Squaring is exact for the form; ABS, SIGN, MAX and MIN use the
// chord of their kinks; the powers with a form in the exponent go through
// EXP and LN.
#include "kelvomod/derivatives/AffineFormKernels.h"

#include "kelvomod/derivatives/AffineFormOperations.h"
#include "kelvomod/runtime/Context.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace kelvo {
namespace {

using AFI = Interval;

const double kAffineNaN = std::log(-1.0);
constexpr double kAffineTwoPi = 6.283185307179586;

// The deviation interval D of a chord, widened point by point.
struct Deviation {
  AFI d;
  explicit Deviation(double d0) : d(d0, d0) {}
  void widen(double v) {
    d.lo = d.lo < v ? d.lo : v;
    d.hi = d.hi > v ? d.hi : v;
  }
};

bool insideRange(const AFI& r, double t) { return r.lo <= t && t <= r.hi; }

// The line s x + D of x into F: coefficient s a_i, centre and error the
// midpoint and half width of s [c - e, c + e] + D; then the enclosure.
void affineLineInto(AffineFormValue& F, const AffineFormValue& x, double s, const AFI& d,
                    const AFI& enclosure) {
  const AFI centreBox(x.centre - x.error, x.centre + x.error);
  const AFI y = AFI::add(AFI::scalarMul(s, centreBox), d);
  const std::int32_t n = x.count;
  for (std::int32_t i = 1; i <= n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    F.coefficients[at] = s * x.coefficients[at];
  }
  F.centre = (y.lo + y.hi) * 0.5;
  F.error = (y.hi - y.lo) * 0.5;
  if (F.tracksEnclosure()) F.enclosure.assign(enclosure);
}

// The chord of f over r with the enclosure; tangents(s, deviation) widens
// D by the tangent points of slope s.
template <class Function, class Tangents>
void affineChordInto(AffineFormValue& F, const AffineFormValue& x, const AFI& r,
                     const AFI& enclosure, const Function& f, const Tangents& tangents) {
  const double width = r.hi - r.lo;
  const double s = width > 0 ? (f(r.hi) - f(r.lo)) / width : 0.0;
  Deviation dev(f(r.lo) - r.lo * s);
  tangents(s, dev);
  affineLineInto(F, x, s, dev.d, enclosure);
}

// A tangent point t widens D with f(t) - t s, when inside r if tested.
template <class Function>
void widenAt(Deviation& dev, const Function& f, double t, double s, const AFI& r, bool tested) {
  if (!tested || insideRange(r, t)) dev.widen(f(t) - t * s);
}

// An argument outside the domain: error 31 with the name on x's context.
void refuseAffineArgument(const AffineFormValue& x, const wchar_t* name) {
  if (x.context) x.context->setError(kErrorInfeasibleArgument, name);
}

// An enclosure primitive that narrows its argument in place, applied to
// x's enclosure.
AFI narrowedEnclosure(AffineFormValue& x, AFI (*primitive)(AFI&)) { return primitive(x.enclosure); }

void affineSinInto(AffineFormValue& F, const AffineFormValue& x) {
  const AFI r = x.range(false);
  const auto f = [](double t) { return std::sin(t); };
  affineChordInto(F, x, r, AFI::sin(x.enclosure), f, [&](double s, Deviation& dev) {
    const double k0 = std::floor(r.lo / kAffineTwoPi);
    const double a = std::acos(s);
    // Two series of tangent points, one point per period, each up to the
    // first point at or past r.hi. The deviations along a series change
    // linearly, so past a thousand periods only the last points matter.
    for (const double first : {a + k0 * kAffineTwoPi, (k0 + 1) * kAffineTwoPi - a}) {
      double t = first;
      for (int k = 0; std::isfinite(t); ++k) {
        widenAt(dev, f, t, s, r, true);
        if (!(r.hi > t)) break;
        if (k == 1000) {
          const double last = first + std::floor((r.hi - first) / kAffineTwoPi) * kAffineTwoPi;
          widenAt(dev, f, last, s, r, true);
          widenAt(dev, f, last + kAffineTwoPi, s, r, true);
          break;
        }
        t += kAffineTwoPi;
      }
    }
  });
}

// exp(a x), as the chord of exp with the tangent point ln s.
void affineExpChordInto(AffineFormValue& F, const AffineFormValue& x) {
  const auto f = [](double t) { return std::exp(t); };
  affineChordInto(F, x, x.range(false), AFI::exp(x.enclosure), f, [&](double s, Deviation& dev) {
    if (s != 0) widenAt(dev, f, std::log(s), s, AFI(), false);
  });
}

// x^c for c other than 0 and 1.
void affinePowScalarInto(AffineFormValue& F, const AffineFormValue& x, double c) {
  const AFI r = x.range(false);
  if ((r.lo <= 0 && c < 0) || (r.lo < 0 && c > 0)) {
    refuseAffineArgument(x, L"IPOW");
    return affineFailInto(F);
  }
  const auto f = [c](double t) { return std::pow(t, c); };
  affineChordInto(F, x, r, AFI::powScalar(x.enclosure, c), f, [&](double s, Deviation& dev) {
    widenAt(dev, f, std::pow(s / c, 1 / (c - 1)), s, r, false);
  });
}

// x^c with the constants of c = 0 and c = 1.
void affineRealPowerInto(AffineFormValue& F, const AffineFormValue& x, double c) {
  if (c == 0) return F.setConstant(1);
  if (c == 1) return F.assign(x);
  affinePowScalarInto(F, x, c);
}

void affineSquareInto(AffineFormValue& F, const AffineFormValue& x) {
  const std::int32_t n = x.count;
  const double* a = x.coefficients.data();
  double squares = 0;  // sum of a_i^2 r_i^2
  double spread = 0;   // sum of |a_i| r_i
  double cross = 0;    // sum over j != k of |a_j a_k| r_j r_k
  for (std::int32_t i = 1; i <= n; ++i) {
    const double ri = x.radius(i);
    squares += a[i] * a[i] * ri * ri;
    spread += std::fabs(a[i]) * ri;
    for (std::int32_t k = 1; k <= n; ++k)
      if (k != i) cross += std::fabs(a[i] * a[k]) * ri * x.radius(k);
  }
  const double c = x.centre;
  const double e = x.error;
  const AFI enclosure = AFI::square(x.enclosure);
  for (std::int32_t i = 1; i <= n; ++i) F.coefficients[static_cast<std::size_t>(i)] = 2 * c * a[i];
  F.centre = c * c + 0.5 * squares + 0.5 * e * e;
  F.error = 2 * std::fabs(c) * e + 0.5 * e * e + cross + 2 * e * spread + 0.5 * squares;
  if (F.tracksEnclosure()) F.enclosure.assign(enclosure);
}

void affineAbsInto(AffineFormValue& F, const AffineFormValue& x) {
  const AFI enclosure = AFI::abs(x.enclosure);
  const AFI r = x.range(false);
  if (r.lo >= 0) return F.assign(x);
  if (r.hi <= 0) return affineNegateInto(F, x);
  const double s = (r.lo + r.hi) / (r.hi - r.lo);
  const double d0 = -r.lo - s * r.lo;
  affineLineInto(F, x, s, d0 < 0 ? AFI(d0, 0) : AFI(0, d0), enclosure);
}

// SIGN: 1 over a range above 0, -1 below it, 0 at [0, 0]; over a range
// from 0 up the chord of slope 0 through [0, 1]; otherwise the chord of
// slope 2 / width through [-1, 1].
void affineSignInto(AffineFormValue& F, const AffineFormValue& x) {
  const AFI enclosure = AFI::sign(x.enclosure);
  const AFI r = x.range(false);
  double s = 0;
  AFI d(-1, 1);
  if (r.lo > 0)
    d = AFI(1, 1);
  else if (r.lo == 0)
    d = r.hi == 0 ? AFI(0, 0) : AFI(0, 1);
  else if (r.hi < 0)
    d = AFI(-1, -1);
  else
    s = 2 / (r.hi - r.lo);
  affineLineInto(F, x, s, d, enclosure);
}

// MAX(c, x) and MAX(x, c) (larger), MIN(c, x) and MIN(x, c).
void affineExtremeWithNumberInto(AffineFormValue& F, const AffineFormValue& x, double c,
                                 bool larger, bool constantLeft) {
  const AFI r = x.range(false);
  if (c > r.hi) return larger ? F.setConstant(c) : F.assign(x);
  if (r.lo > c) return larger ? F.assign(x) : F.setConstant(c);
  AFI enclosure;
  if (larger)
    enclosure = constantLeft ? AFI::scalarMax(c, x.enclosure) : AFI::maxScalar(x.enclosure, c);
  else
    enclosure = constantLeft ? AFI::scalarMin(c, x.enclosure) : AFI::minScalar(x.enclosure, c);
  const auto f = [=](double t) { return larger ? std::fmax(t, c) : std::fmin(t, c); };
  const double width = r.hi - r.lo;
  const double s = width > 0 ? (f(r.hi) - f(r.lo)) / width : 0.0;
  Deviation dev((larger ? c : r.lo) - r.lo * s);
  if (s != 0) dev.widen(c - c * s);
  affineLineInto(F, x, s, dev.d, enclosure);
}

void affineExtremeOfTwoInto(AffineFormValue& F, const AffineFormValue& x, const AffineFormValue& y,
                            bool larger) {
  const AFI rx = x.range(false);
  const AFI ry = y.range(false);
  if (ry.lo > rx.hi) return F.assign(larger ? y : x);
  if (rx.lo > ry.hi) return F.assign(larger ? x : y);
  F.fromInterval(larger ? AFI::max(rx, ry) : AFI::min(rx, ry));
}

// x^y = exp(y ln x); ln x is kept in the spare form.
void affinePowInto(AffineFormValue& F, AffineFormValue& x, const AffineFormValue& y) {
  if (x.range(false).hi <= 0) {
    refuseAffineArgument(x, L"IPOW");
    return affineFailInto(F);
  }
  AffineFormValue* spare = affineScratchFor(x, true);
  if (!spare) return affineFailInto(F);
  affineLnInto(F, x);
  spare->assign(F);
  affineMulInto(F, y, *spare);
  affineExpInto(F, F);
}

// c^x = exp(ln(c) x).
void affineScalarPowInto(AffineFormValue& F, double c, const AffineFormValue& x) {
  if (c <= 0) {
    refuseAffineArgument(x, L"IPOW");
    return affineFailInto(F);
  }
  affineScaleInto(F, std::log(c), x);
  affineExpInto(F, F);
}

// TAN fails over a range that holds a pole (an odd multiple of pi/2) or is
// at least pi wide.
bool rangeHoldsTangentPole(const AFI& r) {
  const double h = std::asin(1.0);
  double k = std::floor(r.hi / h);
  if (std::fmod(k, 2) == 0) k -= 1;
  return r.hi - r.lo >= h + h || insideRange(r, k * h);
}

// The chord of f over x's range whose tangent points are w and -w, each
// tested, where w = point(s) for a slope s other than 0.
template <class Function, class Point>
void affineSymmetricChordInto(AffineFormValue& F, const AffineFormValue& x, const AFI& r,
                              const AFI& enclosure, const Function& f, const Point& point) {
  affineChordInto(F, x, r, enclosure, f, [&](double s, Deviation& dev) {
    if (s == 0) return;
    const double w = point(s);
    widenAt(dev, f, w, s, r, true);
    widenAt(dev, f, -w, s, r, true);
  });
}

// ACOS and ASIN, defined over [-1, 1].
void affineArcInto(AffineFormValue& F, AffineFormValue& x, bool isAcos) {
  const AFI r = x.range(false);
  const AFI enclosure = narrowedEnclosure(x, isAcos ? AFI::acos : AFI::asin);
  if (!(r.lo >= -1 && r.hi <= 1)) {
    refuseAffineArgument(x, isAcos ? L"IACOS" : L"IASIN");
    return affineFailInto(F);
  }
  const auto point = [](double s) { return std::sqrt(1 - 1 / (s * s)); };
  if (isAcos)
    affineSymmetricChordInto(
        F, x, r, enclosure, [](double t) { return std::acos(t); }, point);
  else
    affineSymmetricChordInto(
        F, x, r, enclosure, [](double t) { return std::asin(t); }, point);
}

void affineFunctionInto(AffineFormValue& F, ElementaryFunction fn, AffineFormValue& x) {
  const AFI r = x.range(false);
  switch (fn) {
    case ElementaryFunction::abs:
      return affineAbsInto(F, x);
    case ElementaryFunction::sign:
      return affineSignInto(F, x);
    case ElementaryFunction::acos:
    case ElementaryFunction::asin:
      return affineArcInto(F, x, fn == ElementaryFunction::acos);
    case ElementaryFunction::atan:
      return affineSymmetricChordInto(
          F, x, r, AFI::atan(x.enclosure), [](double t) { return std::atan(t); },
          [](double s) { return std::sqrt(1 / s - 1); });
    case ElementaryFunction::cos:
      // cos x = sin(pi/2 - x).
      affineScalarSubInto(F, std::asin(1.0), x);
      return affineSinInto(F, F);
    case ElementaryFunction::sin:
      return affineSinInto(F, x);
    case ElementaryFunction::tan:
      if (rangeHoldsTangentPole(r)) {
        refuseAffineArgument(x, L"ITAN");
        return F.assign(x);
      }
      return affineSymmetricChordInto(
          F, x, r, AFI::tan(x.enclosure), [](double t) { return std::tan(t); },
          [](double s) { return std::acos(std::sqrt(1 / s)); });
    case ElementaryFunction::cosh: {
      const auto f = [](double t) { return std::cosh(t); };
      return affineChordInto(F, x, r, AFI::cosh(x.enclosure), f, [&](double s, Deviation& dev) {
        if (s != 0) widenAt(dev, f, std::log(s + std::sqrt(s * s + 1)), s, r, false);
      });
    }
    case ElementaryFunction::sinh: {
      const auto f = [](double t) { return std::sinh(t); };
      return affineChordInto(F, x, r, AFI::sinh(x.enclosure), f, [&](double s, Deviation& dev) {
        if (s == 0) return;
        const double root = std::sqrt(s * s - 1);
        widenAt(dev, f, std::log(s + root), s, r, true);
        widenAt(dev, f, std::log(s - root), s, r, true);
      });
    }
    case ElementaryFunction::tanh:
      return affineSymmetricChordInto(
          F, x, r, AFI::tanh(x.enclosure), [](double t) { return std::tanh(t); },
          [](double s) {
            const double v = std::sqrt(1 - s);
            return std::log(std::sqrt((1 + v) / (1 - v)));
          });
    case ElementaryFunction::exp:
      return affineExpInto(F, x);
    case ElementaryFunction::ln:
      return affineLnInto(F, x);
    case ElementaryFunction::sqrt:
      narrowedEnclosure(x, AFI::sqrt);
      if (r.hi < 0) {
        refuseAffineArgument(x, L"ISQRT");
        return affineFailInto(F);
      }
      return affinePowScalarInto(F, x, 0.5);
    case ElementaryFunction::square:
      return affineSquareInto(F, x);
    default:
      if (x.context) x.context->setError(kErrorInvalidOperation);
      return affineFailInto(F);
  }
}

bool holdsAffineForm(const Value& v) { return v.kind == kind::affineForm && v.payload; }

}  // namespace

void affineFailInto(AffineFormValue& F) {
  F.setConstant(kAffineNaN);
  if (F.tracksEnclosure()) F.enclosure.assign(AFI::nanInterval());
}

void affineExpInto(AffineFormValue& F, const AffineFormValue& x) { affineExpChordInto(F, x); }

void affineLnInto(AffineFormValue& F, AffineFormValue& x) {
  const AFI r = x.range(false);
  const AFI enclosure = narrowedEnclosure(x, AFI::ln);
  if (r.hi <= 0) {
    refuseAffineArgument(x, L"ILN");
    return affineFailInto(F);
  }
  affineChordInto(
      F, x, r, enclosure, [](double t) { return std::log(t); },
      [&](double s, Deviation& dev) {
        if (s != 0) dev.widen(std::log(1 / s) - (1 / s) * s);
      });
}

void affinePowIntInto(AffineFormValue& F, const AffineFormValue& x, std::int32_t n) {
  if (n == 0) return F.setConstant(1);
  if (n == 1) return F.assign(x);
  const AFI r = x.range(false);
  if (n < 0 && AFI::contains(r, 0)) {
    refuseAffineArgument(x, L"IPOW");
    return affineFailInto(F);
  }
  const double p = n;
  const auto f = [p](double t) { return std::pow(t, p); };
  affineChordInto(F, x, r, AFI::powInt(x.enclosure, n), f, [&](double s, Deviation& dev) {
    const double w = std::pow(s / p, 1 / (p - 1));
    widenAt(dev, f, w, s, r, true);
    if (n % 2 != 0 && n > 2) widenAt(dev, f, -w, s, r, true);
  });
}

bool affineFunction(ElementaryFunction f, const Value& x, Value& result) {
  AffineFormValue& a = affineFormOf(x);
  return runAffineKernel(a, result, [&](AffineFormValue& F) { affineFunctionInto(F, f, a); });
}

bool affineExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  if (holdsAffineForm(x) && holdsAffineForm(y)) {
    const AffineFormValue& a = affineFormOf(x);
    const AffineFormValue& b = affineFormOf(y);
    return runAffineKernel(a, result,
                           [&](AffineFormValue& F) { affineExtremeOfTwoInto(F, a, b, larger); });
  }
  const bool constantLeft = !holdsAffineForm(x);
  const AffineFormValue& a = affineFormOf(constantLeft ? y : x);
  const double c = constantLeft ? x.number : y.number;
  return runAffineKernel(a, result, [&](AffineFormValue& F) {
    affineExtremeWithNumberInto(F, a, c, larger, constantLeft);
  });
}

bool affinePower(const Value& x, const Value& y, Value& result) {
  AffineFormValue& a = affineFormOf(x);
  const AffineFormValue& b = affineFormOf(y);
  return runAffineKernel(a, result, [&](AffineFormValue& F) { affinePowInto(F, a, b); });
}

bool constantAffinePower(double c, const Value& y, Value& result) {
  const AffineFormValue& b = affineFormOf(y);
  return runAffineKernel(b, result, [&](AffineFormValue& F) { affineScalarPowInto(F, c, b); });
}

bool affinePowerConstant(const Value& x, double p, Value& result) {
  const AffineFormValue& a = affineFormOf(x);
  return runAffineKernel(a, result, [&](AffineFormValue& F) { affineRealPowerInto(F, a, p); });
}

bool affinePowerInteger(const Value& x, std::int32_t n, Value& result) {
  const AffineFormValue& a = affineFormOf(x);
  return runAffineKernel(a, result, [&](AffineFormValue& F) { affinePowIntInto(F, a, n); });
}

bool affineGeneralisedExp(const Value& x, double a, double b, double c, Value& result) {
  if (!holdsAffineForm(x)) return false;
  const AffineFormValue& form = affineFormOf(x);
  return runAffineKernel(form, result, [&](AffineFormValue& F) {
    const AFI r = form.range(false);
    const AFI enclosure =
        AFI::mulScalar(AFI::addScalar(AFI::exp(AFI::scalarMul(a, form.enclosure)), b), c);
    const auto f = [=](double t) { return (std::exp(t * a) + b) * c; };
    affineChordInto(F, form, r, enclosure, f, [&](double s, Deviation& dev) {
      if (s != 0) widenAt(dev, f, std::log(s / a / c) / a, s, r, true);
    });
  });
}

bool affineLogOdds(const Value& x, Value& result) {
  if (!holdsAffineForm(x)) return false;
  const AffineFormValue& form = affineFormOf(x);
  return runAffineKernel(form, result, [&](AffineFormValue& F) {
    const AFI r = form.range(false);
    if (!(r.lo > 0 && r.hi < 1)) {
      refuseAffineArgument(form, L"LX");
      return F.assign(form);
    }
    AFI odds = AFI::div(form.enclosure, AFI::scalarSub(1, form.enclosure));
    const AFI enclosure = AFI::ln(odds);
    const auto f = [](double t) { return std::log(t / (1 - t)); };
    affineChordInto(F, form, r, enclosure, f, [&](double s, Deviation& dev) {
      if (s == 0 || !(s >= 4)) return;
      const double w = std::sqrt(1 - 4 / s);
      widenAt(dev, f, (1 - w) * 0.5, s, r, true);
      widenAt(dev, f, (1 + w) * 0.5, s, r, true);
    });
  });
}

bool affineCubic(const Value& x, double a, double b, double c, double d, Value& result) {
  if (!holdsAffineForm(x)) return false;
  const AffineFormValue& form = affineFormOf(x);
  return runAffineKernel(form, result, [&](AffineFormValue& F) {
    const AFI r = form.range(false);
    const AFI& e = form.enclosure;
    const AFI enclosure = AFI::addScalar(
        AFI::mul(AFI::addScalar(AFI::mul(AFI::addScalar(AFI::scalarMul(d, e), c), e), b), e), a);
    const auto f = [=](double t) { return ((t * d + c) * t + b) * t + a; };
    affineChordInto(F, form, r, enclosure, f, [&](double s, Deviation& dev) {
      const double delta = c * c - (b - s) * 3 * d;
      if (s == 0 || !(delta >= 0)) return;
      const double root = std::sqrt(delta);
      widenAt(dev, f, (-c - root) / 3 / d, s, r, true);
      widenAt(dev, f, (root - c) / 3 / d, s, r, true);
    });
  });
}

}  // namespace kelvo
