/*
 * Locates a root of a function of one variable in two separate stages: one pushes a pair of points
 * outwards until the function changes sign between them, the other shrinks such a bracket by
 * interpolation, a secant step and, when these gain too little, bisection. Function values are
 * computed anew from the bracket ends rather than carried along, so the objective must give the
 * same value whenever it gets the same x.
 */
#include "kelvomod/numeric/solvers/EnclosingRoot.h"

#include <cmath>
#include <utility>

namespace kelvo {
namespace {

constexpr double kGolden = 1.618033988749895;

// The objective with its pass-through arguments bound.
struct BoundObjective {
  PlainObjective f;
  std::int32_t n;
  const double* p;
  const double* q;
  std::int32_t flag;
  double operator()(double x) const { return f(x, n, p, q, flag); }
};

struct Bracket {
  double a, b, d;
};

// Shrinks [a, b] at the point c (kept 2 tol inside the ends) to the half that
// still changes sign; d is the end that was dropped. An exact zero, or an end
// where f is 0 so that neither half changes sign strictly, closes the bracket
// on that point.
Bracket shrinkBracket(const BoundObjective& f, double a, double b, double c) {
  const double fa = f(a);
  const double fb = f(b);
  // The tolerance scales with the end where |f| is smaller, the likelier neighbour of the root.
  const double tol = 3.108624468950438e-16 * std::fabs(std::fabs(fb) > std::fabs(fa) ? a : b);
  // The solver's first secant point is 0 / 0 when f is zero at both ends; the NaN is replaced by
  // the midpoint here.
  if (b - a <= 4.0 * tol || std::isnan(c)) c = (a + b) / 2.0;
  if (c <= a + 2.0 * tol) c = a + 2.0 * tol;
  if (c >= b - 2.0 * tol) c = b - 2.0 * tol;
  const double fc = f(c);
  if (fc == 0.0) return {c, c, 0.0};
  if (fc * fa < 0.0) return {a, c, b};
  if (fc * fb < 0.0) return {c, b, a};
  if (fa == 0.0) return {a, a, 0.0};
  if (fb == 0.0) return {b, b, 0.0};
  return {c, c, 0.0};
}

double newtonQuadraticStep(const BoundObjective& f, double a, double b, double d, int k) {
  const double fa = f(a);
  const double fb = f(b);
  const double fd = f(d);
  const double a1 = (fb - fa) / (b - a);
  const double a2 = ((fd - fb) / (d - b) - a1) / (d - a);
  // Newton starts at the end where the quadratic through a, b and d has the sign of its leading
  // coefficient a2, from which the steps approach its root without overshooting. For x^2 - 2 with
  // a = 1, b = 2, d = 3, a1 is 3, a2 is 1 and fa is -1, so c starts at 2 and goes to 1.5, then
  // 1.41667.
  double c = a2 * fa > 0.0 ? a : b;
  for (int i = 0; i < k; ++i) {
    const double value = fa + (c - a) * (a1 + a2 * (c - b));
    const double slope = a1 + a2 * (2.0 * c - a - b);
    c -= value / slope;
  }
  return c;
}

// Inverse cubic interpolation through four points, or the Newton-quadratic
// step when two values coincide or the point falls outside [a, b].
double interpolationPoint(const BoundObjective& f, double a, double b, double d, double e) {
  const double fa = f(a), fb = f(b), fd = f(d), fe = f(e);
  // The six differences of these values are the divisors below, so every pair must be distinct.
  if (fa == fb || fa == fd || fa == fe || fb == fd || fb == fe || fd == fe)
    return newtonQuadraticStep(f, a, b, d, 2);
  const double q11 = (d - e) * fd / (fe - fd);
  const double q21 = (b - d) * fb / (fd - fb);
  const double q31 = (a - b) * fa / (fb - fa);
  const double d21 = (b - d) * fd / (fd - fb);
  const double d31 = (a - b) * fb / (fb - fa);
  const double q22 = (d21 - q11) * fb / (fe - fb);
  const double q32 = (d31 - q21) * fa / (fd - fa);
  const double d32 = (d31 - q21) * fd / (fd - fa);
  const double q33 = (d32 - q22) * fa / (fe - fa);
  const double c = a + q31 + q32 + q33;
  if ((c - a) * (c - b) >= 0.0) return newtonQuadraticStep(f, a, b, d, 2);
  return c;
}

}  // namespace

std::int32_t expandRootBracket(double& lo, double& hi, PlainObjective f, std::int32_t n,
                               const double* p, const double* q, std::int32_t flag) {
  const BoundObjective g{f, n, p, q, flag};
  double f1 = g(lo);
  double f2 = g(hi);
  if (lo == hi) return 0;
  if (f1 * f2 <= 0.0) return 1;
  for (int i = 0; i < 50; ++i) {
    // The end with the smaller |f| moves, as the one more likely to be near a root. From [0, 1] a
    // move of lo reaches -1.618, so each widening multiplies the width by about 2.618. The
    // caller's lo and hi keep the widened values even when the search fails.
    if (std::fabs(f2) > std::fabs(f1)) {
      lo += kGolden * (lo - hi);
      f1 = g(lo);
    } else {
      hi += kGolden * (hi - lo);
      f2 = g(hi);
    }
    if (f1 * f2 <= 0.0) return 1;
  }
  return 0;
}

double solveEnclosingRoot(double a, double b, PlainObjective f, std::int32_t n, const double* p,
                          const double* q, std::int32_t flag) {
  const BoundObjective g{f, n, p, q, flag};
  if (a > b) std::swap(a, b);
  const double fa = g(a);
  const double fb = g(b);
  Bracket br = shrinkBracket(g, a, b, a - (b - a) * fa / (fb - fa));
  double e = 0.0;
  for (int i = 2; i <= 10000; ++i) {
    const double tol =
        8.881784197001252e-16 * std::fabs(std::fabs(g(br.a)) > std::fabs(g(br.b)) ? br.b : br.a);
    if (std::fabs(br.b - br.a) <= tol) return (br.a + br.b) / 2.0;
    // The first pass has only three points, a, b and the dropped end; the cubic needs e as a
    // fourth.
    const double c = i == 2 ? newtonQuadraticStep(g, br.a, br.b, br.d, 2)
                            : interpolationPoint(g, br.a, br.b, br.d, e);
    const Bracket b2 = shrinkBracket(g, br.a, br.b, c);
    if (b2.a == b2.b) return b2.a;
    const double fa2 = g(b2.a);
    const double fb2 = g(b2.b);
    const double u = std::fabs(fa2) < std::fabs(fb2) ? b2.a : b2.b;
    double c2 = u - 2.0 * g(u) * (b2.b - b2.a) / (fb2 - fa2);
    // The doubled secant step from the better end aims just past the root, to pull in the far end
    // too; a step longer than half the bracket gives way to the midpoint.
    if (std::fabs(c2 - u) > (b2.b - b2.a) / 2.0) c2 = (b2.a + b2.b) / 2.0;
    const Bracket b3 = shrinkBracket(g, b2.a, b2.b, c2);
    if (b3.a == b3.b) return b3.a;
    // A pass must halve the bracket: from width 1, a width of 0.3 is kept, while 0.6 is bisected
    // to about 0.3. In both cases br.d is the end dropped last and e the one dropped before it.
    if (b3.b - b3.a < 0.5 * (br.b - br.a)) {
      br = b3;
      e = b2.d;
    } else {
      br = shrinkBracket(g, b3.a, b3.b, (b3.a + b3.b) / 2.0);
      if (br.a == br.b) return br.a;
      e = b3.d;
    }
  }
  return (br.a + br.b) / 2.0;
}

}  // namespace kelvo
